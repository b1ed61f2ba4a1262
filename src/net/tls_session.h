// One TLS client session over a connected nonblocking socket (OpenSSL):
// TLS 1.2 at least, the host name sent (SNI) and checked against the
// certificate, the system's CA store for the chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct ssl_st SSL;

namespace corvane {

// What a step of the session came to.
enum class TlsStep {
    Done,      // the handshake finished, or bytes moved (count set)
    WantRead,  // wait for the socket to be readable, then call again
    WantWrite, // wait for it to be writable, then call again
    Closed,    // the peer ended the session with close_notify
    Failed,    // a protocol or socket error, or a close without close_notify
};

class TlsSession {
public:
    // A session for `host` on the connected socket `fd`, which stays the
    // caller's to close.
    TlsSession(int fd, const std::string& host);
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    bool Valid() const { return ssl_ != nullptr; }
    TlsStep Handshake();
    TlsStep Read(char* into, size_t size, size_t& count);
    TlsStep Write(const char* data, size_t size, size_t& count);
    // Sends close_notify once, without waiting for the peer's.
    void Close();

    // After the handshake: whether the certificate chains to the system's
    // CA store and names the host, its SHA-256 fingerprint ("AB:CD:…"), and
    // why the handshake failed (for the user).
    bool CertificateVerified() const;
    std::string Fingerprint() const;
    const std::string& FailureText() const { return failure_; }

private:
    TlsStep StepOf(int result);

    SSL* ssl_ = nullptr;
    std::string failure_;
    bool closed_ = false;
};

} // namespace corvane
