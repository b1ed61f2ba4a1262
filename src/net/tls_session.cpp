#include "net/tls_session.h"

#include "net/host_address.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <csignal>
#include <ctime>

namespace corvane {

namespace {

// One context for every session: TLS 1.2 and later, the system's CA store.
// The chain is checked after the handshake, not during it, so that a
// self-signed certificate can still be trusted on first use.
SSL_CTX* ClientContext() {
    static SSL_CTX* context = [] {
        SSL_CTX* made = SSL_CTX_new(TLS_client_method());
        if (!made)
            return made;
        SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
        SSL_CTX_set_default_verify_paths(made);
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        SSL_CTX_set_mode(made, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        return made;
    }();
    return context;
}

std::string LastErrorText() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return "the connection was closed during the secure handshake";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// OpenSSL writes to the socket with write(2), which raises SIGPIPE when the
// peer has gone; the send fails with EPIPE instead while this lives, and
// the signal it raised is taken back.
class NoBrokenPipeSignal {
public:
    NoBrokenPipeSignal() {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &block, &old_);
    }
    ~NoBrokenPipeSignal() {
        if (!wasPending_) {
            sigset_t pending;
            sigemptyset(&pending);
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                sigset_t only;
                sigemptyset(&only);
                sigaddset(&only, SIGPIPE);
                const timespec none{0, 0};
                sigtimedwait(&only, nullptr, &none);
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    NoBrokenPipeSignal(const NoBrokenPipeSignal&) = delete;
    NoBrokenPipeSignal& operator=(const NoBrokenPipeSignal&) = delete;

private:
    sigset_t old_;
    bool wasPending_ = false;
};

} // namespace

TlsSession::TlsSession(int fd, const std::string& host) {
    SSL_CTX* context = ClientContext();
    if (!context) {
        failure_ = LastErrorText();
        return;
    }
    ssl_ = SSL_new(context);
    if (!ssl_ || SSL_set_fd(ssl_, fd) != 1) {
        failure_ = LastErrorText();
        SSL_free(ssl_);
        ssl_ = nullptr;
        return;
    }
    // A name goes out as SNI and is matched against the certificate; an
    // address literal is matched only (SNI carries no addresses).
    if (NumericHostAddress(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str());
    } else {
        SSL_set_tlsext_host_name(ssl_, host.c_str());
        SSL_set1_host(ssl_, host.c_str());
    }
    SSL_set_connect_state(ssl_);
}

TlsSession::~TlsSession() {
    SSL_free(ssl_);
}

TlsStep TlsSession::StepOf(int result) {
    switch (SSL_get_error(ssl_, result)) {
    case SSL_ERROR_WANT_READ:
        return TlsStep::WantRead;
    case SSL_ERROR_WANT_WRITE:
        return TlsStep::WantWrite;
    case SSL_ERROR_ZERO_RETURN:
        ERR_clear_error();
        return TlsStep::Closed;
    default:
        failure_ = LastErrorText();
        return TlsStep::Failed;
    }
}

TlsStep TlsSession::Handshake() {
    if (!ssl_)
        return TlsStep::Failed;
    NoBrokenPipeSignal quiet;
    const int result = SSL_do_handshake(ssl_);
    return result == 1 ? TlsStep::Done : StepOf(result);
}

TlsStep TlsSession::Read(char* into, size_t size, size_t& count) {
    count = 0;
    if (!ssl_)
        return TlsStep::Failed;
    NoBrokenPipeSignal quiet;
    // Records are at most 16 KiB: as many as have arrived fill the buffer.
    while (count < size) {
        size_t got = 0;
        const int result = SSL_read_ex(ssl_, into + count, size - count, &got);
        if (result == 1) {
            count += got;
            continue;
        }
        if (count > 0) {
            // What stopped this read comes again on the next one.
            ERR_clear_error();
            return TlsStep::Done;
        }
        return StepOf(result);
    }
    return TlsStep::Done;
}

TlsStep TlsSession::Write(const char* data, size_t size, size_t& count) {
    count = 0;
    if (!ssl_)
        return TlsStep::Failed;
    NoBrokenPipeSignal quiet;
    const int result = SSL_write_ex(ssl_, data, size, &count);
    return result == 1 ? TlsStep::Done : StepOf(result);
}

void TlsSession::Close() {
    if (!ssl_ || closed_)
        return;
    closed_ = true;
    // A session that failed must not send close_notify (OpenSSL refuses).
    if (SSL_is_init_finished(ssl_)) {
        NoBrokenPipeSignal quiet;
        SSL_shutdown(ssl_);
    }
    ERR_clear_error();
}

bool TlsSession::CertificateVerified() const {
    if (!ssl_)
        return false;
    X509* certificate = SSL_get0_peer_certificate(ssl_);
    return certificate && SSL_get_verify_result(ssl_) == X509_V_OK;
}

std::string TlsSession::Fingerprint() const {
    X509* certificate = ssl_ ? SSL_get0_peer_certificate(ssl_) : nullptr;
    if (!certificate)
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return {};
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        if (i > 0)
            text += ':';
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

} // namespace corvane
