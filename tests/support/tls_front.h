// TLS for tests: socat with a fresh self-signed certificate in front of a
// plain loopback server, and a TLS peer in this process that misbehaves
// on purpose after its handshake.
#pragma once

#include "support/spawn_program.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace corvane::test {

// Makes a certificate and key for CN=127.0.0.1 in `directory` (cert.pem
// holds both, as socat wants them); the certificate's SHA-256 fingerprint
// as "AB:CD:…", or "" when openssl failed.
std::string MakeCertificate(const std::string& directory);
// The same signed by a new CA (ca.pem in `directory`), the leaf naming
// 127.0.0.1 as its IP address.
std::string MakeCaSignedCertificate(const std::string& directory);

class TlsFront {
public:
    // TLS on loopback `port` (0: a free one), relaying to
    // 127.0.0.1:`backendPort`. socat logs every relayed byte (-v).
    TlsFront(uint16_t backendPort, const std::string& directory, uint16_t port = 0,
             bool caSigned = false);
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    bool running() const { return running_; }
    uint16_t port() const { return port_; }
    const std::string& fingerprint() const { return fingerprint_; }
    // What socat relayed: client bytes follow lines starting with "> ".
    std::string Log() const;
    // Serves on the same port again with a new certificate.
    bool ChangeCertificate();

private:
    bool Start();

    uint16_t backendPort_;
    bool caSigned_ = false;
    std::string directory_;
    uint16_t port_ = 0;
    std::string fingerprint_;
    bool running_ = false;
    std::unique_ptr<Program> program_;
};

// What a HostilePeer does once its handshake is done.
enum class PeerMisdeed {
    GarbageAfterHandshake, // raw non-TLS bytes on the socket
    CloseWithoutNotify,    // some data, then the socket closed bare
    SilentHandshake,       // accepts the TCP connection, never answers
};

// One connection's worth of a TLS server in a thread of this process.
class HostilePeer {
public:
    HostilePeer(PeerMisdeed misdeed, const std::string& directory);
    ~HostilePeer();
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    bool running() const { return listener_ >= 0 && !certificate_.empty(); }
    uint16_t port() const { return port_; }

private:
    void Serve();

    PeerMisdeed misdeed_;
    std::string certificate_, key_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread thread_;
};

} // namespace corvane::test
