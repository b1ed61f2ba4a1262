/*
 * Provides TLS servers on loopback for tests, with keys and certificates made by the openssl
 * command. TlsFront runs socat as a child Program that decrypts and relays to a plain backend.
 * HostilePeer instead serves a single connection from a thread, using the OpenSSL library, and
 * breaks the protocol at a chosen point. Both begin by making a certificate, and an empty
 * fingerprint is the failure signal that stops them from starting.
 */
#include "support/tls_front.h"

#include "support/free_port.h"
#include "support/temp_home.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>

#include <cstdio>
#include <vector>

namespace corvane::test {

namespace {

// The SHA-256 fingerprint of certificate.pem in `directory`, as openssl prints it.
std::string CertificateFingerprint(const std::string& directory) {
    const std::string certificate = directory + "/certificate.pem";
    const std::string printed = directory + "/fingerprint";
    if (RunProgram({"openssl", "x509", "-noout", "-fingerprint", "-sha256", "-in", certificate},
                   ProgramOptions().Output(printed)) != 0)
        return {};
    // RunProgram returns only after openssl has ended, so the file is complete here.
    std::string text = ReadFile(printed);
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return {};
    // Keeps what follows the equals sign: "sha256 Fingerprint=AB:CD" and its newline become
    // "AB:CD".
    text = text.substr(equals + 1);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

std::string MakeCertificate(const std::string& directory) {
    const std::string key = directory + "/key.pem", certificate = directory + "/certificate.pem";
    const ProgramOptions quiet = ProgramOptions().Output("/dev/null").ErrorToOutput();
    // -nodes leaves the key unencrypted, so that socat and Serve can load it without a passphrase.
    if (RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                    "/CN=127.0.0.1", "-days", "2", "-keyout", key, "-out", certificate},
                   quiet) != 0)
        return {};
    const std::string both = ReadFile(key) + ReadFile(certificate);
    if (FILE* file = std::fopen((directory + "/cert.pem").c_str(), "w")) {
        std::fwrite(both.data(), 1, both.size(), file);
        std::fclose(file);
    }
    return CertificateFingerprint(directory);
}

// Takes three openssl runs: a self-signed CA, a key with a signing request for the leaf, then the
// CA's signature on that request. The fingerprint returned is the leaf's, not the CA's.
std::string MakeCaSignedCertificate(const std::string& directory) {
    const ProgramOptions quiet = ProgramOptions().Output("/dev/null").ErrorToOutput();
    const std::string ca = directory + "/ca", key = directory + "/key.pem",
                      request = directory + "/leaf.csr",
                      certificate = directory + "/certificate.pem";
    if (RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                    "/CN=Corvane Test CA", "-days", "2", "-keyout", ca + ".key", "-out",
                    ca + ".pem"},
                   quiet) != 0 ||
        RunProgram({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                    "-keyout", key, "-out", request},
                   quiet) != 0)
        return {};
    // The request carries no extensions, so the address is added at signing through -extfile.
    // Clients that check an IP address look for it in subjectAltName.
    if (FILE* file = std::fopen((directory + "/extensions").c_str(), "w")) {
        std::fputs("subjectAltName=IP:127.0.0.1\n", file);
        std::fclose(file);
    }
    if (RunProgram({"openssl", "x509", "-req", "-in", request, "-CA", ca + ".pem", "-CAkey",
                    ca + ".key", "-CAcreateserial", "-days", "2", "-extfile",
                    directory + "/extensions", "-out", certificate},
                   quiet) != 0)
        return {};
    // Only the leaf and its key go into cert.pem; a client has to get the CA from ca.pem.
    const std::string both = ReadFile(key) + ReadFile(certificate);
    if (FILE* file = std::fopen((directory + "/cert.pem").c_str(), "w")) {
        std::fwrite(both.data(), 1, both.size(), file);
        std::fclose(file);
    }
    return CertificateFingerprint(directory);
}

TlsFront::TlsFront(uint16_t backendPort, const std::string& directory, uint16_t port, bool caSigned)
    : backendPort_(backendPort), caSigned_(caSigned), directory_(directory), port_(port) {
    // The port is settled once, before Start, and kept in `port_`, so that ChangeCertificate comes
    // back on the same one.
    if (port_ == 0)
        port_ = UnusedLoopbackPort(SOCK_STREAM);
    running_ = Start();
}

TlsFront::~TlsFront() {
    if (program_)
        program_->Stop();
}

bool TlsFront::Start() {
    fingerprint_ = caSigned_ ? MakeCaSignedCertificate(directory_) : MakeCertificate(directory_);
    if (fingerprint_.empty())
        return false;
    // With fork, socat serves each connection in a child process, which is why it gets a process
    // group that Stop can signal as a whole. reuseaddr lets a restart bind the port again while
    // old connections linger; verify=0 asks for no client certificate.
    const std::string listen = "OPENSSL-LISTEN:" + std::to_string(port_) +
                               ",bind=127.0.0.1,reuseaddr,fork,cert=" + directory_ +
                               "/cert.pem,verify=0";
    const std::string backend = "TCP:127.0.0.1:" + std::to_string(backendPort_);
    program_ = std::make_unique<Program>(
        std::vector<std::string>{"socat", "-v", listen, backend},
        ProgramOptions().Error(directory_ + "/socat.log").OwnProcessGroup());
    return program_->started() && WaitUntilListening(*program_, port_);
}

std::string TlsFront::Log() const {
    return ReadFile(directory_ + "/socat.log");
}

bool TlsFront::ChangeCertificate() {
    // The old socat holds the port, so it has to end before Start. Start also truncates socat.log,
    // so Log() then shows only what came after the change.
    if (program_)
        program_->Stop();
    program_.reset();
    running_ = Start();
    return running_;
}

namespace {

// The address is left with port 0, so the kernel picks a free port and getsockname reads it back.
// A failed socket() is caught at bind, which refuses -1.
int ListenOnLoopback(uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

HostilePeer::HostilePeer(PeerMisdeed misdeed, const std::string& directory) : misdeed_(misdeed) {
    if (MakeCertificate(directory).empty())
        return;
    certificate_ = directory + "/certificate.pem";
    key_ = directory + "/key.pem";
    listener_ = ListenOnLoopback(port_);
    if (listener_ < 0 || pipe(wake_) != 0)
        return;
    // The thread starts last, because Serve reads the listener, the pipe and the certificate paths
    // without a lock.
    thread_ = std::thread([this] { Serve(); });
}

HostilePeer::~HostilePeer() {
    if (wake_[1] >= 0) {
        // One byte ends whichever poll Serve is waiting in.
        [[maybe_unused]] const ssize_t n = write(wake_[1], "x", 1);
    }
    // The join comes before the closing, since the thread still uses these descriptors. No thread
    // exists if the constructor returned early.
    if (thread_.joinable())
        thread_.join();
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0)
            close(fd);
}

void HostilePeer::Serve() {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // Gives up after ten seconds without a client. When a client and the wake byte are both there,
    // the wake byte wins.
    if (poll(waits, 2, 10000) <= 0 || waits[1].revents != 0)
        return;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0)
        return;
    // Holds the accepted connection open without reading or writing, until the destructor writes
    // its byte or ten seconds pass.
    if (misdeed_ == PeerMisdeed::SilentHandshake) {
        pollfd stop{wake_[0], POLLIN, 0};
        poll(&stop, 1, 10000);
        close(client);
        return;
    }
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(context, certificate_.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context, key_.c_str(), SSL_FILETYPE_PEM);
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) == 1) {
        char request[256];
        // Waits for the client to send something first, so the misdeed arrives as the answer to a
        // request.
        SSL_read(ssl, request, sizeof request);
        if (misdeed_ == PeerMisdeed::GarbageAfterHandshake) {
            const char garbage[] = "\x17\x03\x03\x40\x00 not a record at all \xff\xfe\r\n";
            // Goes straight to the socket, past the TLS layer. The length comes from sizeof
            // because the text contains a zero byte, where strlen would stop.
            [[maybe_unused]] const ssize_t n = write(client, garbage, sizeof garbage - 1);
        } else {
            const char text[] = "iA menu cut short\t\terror.host\t1\r\n";
            SSL_write(ssl, text, sizeof text - 1);
        }
    }
    // Closed bare: no close_notify.
    SSL_free(ssl);
    SSL_CTX_free(context);
    ERR_clear_error();
    // SSL_set_fd does not hand over the descriptor, so SSL_free leaves it open and it is closed
    // here.
    close(client);
}

} // namespace corvane::test
