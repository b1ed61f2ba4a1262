// The headless modes over TLS: socat with a self-signed certificate in front
// of pygopherd and gophernicus, compared with curl's gophers://.
#include "support/gophernicus_server.h"
#include "support/pygopherd_server.h"
#include "support/scoped_env.h"
#include "support/spawn_program.h"
#include "support/temp_home.h"
#include "support/tls_front.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvane::test {
namespace {

// The tests share one pattern: start a plain server, put a TLS front before it, run corvane and
// look at `out`, `err` and KNOWN_HOSTS. The home lasts for the whole test, so a certificate
// accepted in one run is known to the next and the order of the runs matters.
class TlsModeTest : public ::testing::Test {
protected:
    // Runs corvane with `args`: its exit status; `out` and `err` get what it
    // printed.
    int Corvane(std::vector<std::string> args) {
        args.insert(args.begin(), CORVANE_BINARY);
        const int status =
            RunProgram(args, ProgramOptions().Output(home.File("out")).Error(home.File("err")));
        // Read once the program has ended; each run replaces both texts, so a test must copy a
        // listing it wants to compare later.
        out = home.Read("out");
        err = home.Read("err");
        return status;
    }
    static std::string Url(const char* scheme, uint16_t port, const std::string& path) {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }
    // Each front gets a directory of its own under the home, so that two fronts in one test do not
    // share files.
    std::string FrontDirectory(const std::string& name) {
        const std::string directory = home.File(name);
        std::filesystem::create_directory(directory);
        return directory;
    }
    std::string KnownHosts() const { return home.Read("KNOWN_HOSTS"); }
    // Whether socat relayed any byte from the client to the server (its -v
    // log marks those with "> ").
    static bool ClientSentBytes(const std::string& log) {
        // The mark counts only at the start of the log or of a line; a "> " in the middle of a
        // line is not taken for one.
        return log.starts_with("> ") || log.find("\n> ") != std::string::npos;
    }

    TempHome home;
    std::string out, err;
};

TEST_F(TlsModeTest, ListAndFetchMatchThePlainServerAndCurl) {
    const std::string root = std::string(CORVANE_TEST_SOURCE_DIR) + "/fixtures/textspace";
    PygopherdServer pygopherd(root);
    GophernicusServer gophernicus(root);
    ASSERT_TRUE(pygopherd.running());
    // Gophernicus is optional: if something it needs is missing, its port is set to 0 and the loop
    // skips it. Pygopherd is required by the assertion above.
    const std::pair<const char*, uint16_t> servers[] = {
        {"pygopherd", pygopherd.port()},
        {"gophernicus", gophernicus.missing().empty() ? gophernicus.port() : uint16_t{0}}};
    for (const auto& [name, plainPort] : servers) {
        if (plainPort == 0)
            continue;
        SCOPED_TRACE(name);
        TlsFront front(plainPort, FrontDirectory(name));
        ASSERT_TRUE(front.running());
        // The plain listing comes first as the reference. It uses the server's own port, while the
        // front listens on another, so the two runs are separate entries as far as known hosts go.
        ASSERT_EQ(Corvane({"--list", Url("gopher", plainPort, "/1/")}), 0) << err;
        const std::string plainListing = out;
        ASSERT_EQ(
            Corvane({"--list", Url("gophers", front.port(), "/1/"), "--accept-new-certificate"}), 0)
            << err;
        EXPECT_EQ(out, plainListing);
        // The entry is host, port and fingerprint with single spaces between; the newline in the
        // search makes sure that nothing follows the fingerprint.
        EXPECT_NE(KnownHosts().find("127.0.0.1 " + std::to_string(front.port()) + " " +
                                    front.fingerprint() + "\n"),
                  std::string::npos)
            << KnownHosts();

        for (const char* text : {"long.txt", "noend.txt"}) {
            // Item type 9 and the binary transfer keep line ends and dots as sent, so the bytes
            // can be compared with curl's.
            const std::string url = Url("gophers", front.port(), std::string("/9/") + text);
            // The -k is needed because curl would otherwise reject the self-signed certificate.
            ASSERT_EQ(RunProgram({"curl", "-k", "-s", "-o", home.File("curl"), url}), 0);
            // No flag is given here: the listing above has already stored this certificate.
            ASSERT_EQ(
                Corvane({"--fetch", url, "--output", home.File("fetched"), "--transfer", "binary"}),
                0)
                << err;
            EXPECT_EQ(ReadFile(home.File("fetched")), ReadFile(home.File("curl"))) << text;
            // Two empty files would also be equal, so the reference must hold something.
            EXPECT_FALSE(ReadFile(home.File("curl")).empty());
        }
    }
}

TEST_F(TlsModeTest, OnlyTheFlagTrustsAFirstCertificateAndAChangedOneIsRefused) {
    PygopherdServer pygopherd;
    ASSERT_TRUE(pygopherd.running());
    TlsFront front(pygopherd.port(), FrontDirectory("front"));
    ASSERT_TRUE(front.running());
    const std::string url = Url("gophers", front.port(), "/1/");

    // With no flag and no stored entry the run must fail, name the certificate and the flag that
    // accepts it, and store nothing.
    EXPECT_EQ(Corvane({"--list", url}), 1);
    EXPECT_NE(err.find("New Certificate: 127.0.0.1 at port " + std::to_string(front.port()) +
                       " presents a certificate not seen before."),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(front.fingerprint()), std::string::npos);
    EXPECT_NE(err.find("--accept-new-certificate"), std::string::npos);
    EXPECT_FALSE(FileExists(home.File("KNOWN_HOSTS")));
    // Nothing but the handshake went out: socat relayed no request byte.
    EXPECT_FALSE(ClientSentBytes(front.Log())) << front.Log();

    ASSERT_EQ(Corvane({"--list", url, "--accept-new-certificate"}), 0) << err;
    EXPECT_TRUE(ClientSentBytes(front.Log()));
    const std::string stored = KnownHosts();
    // Copied before the change, since `front` reports the new fingerprint afterwards and the
    // message has to show both.
    const std::string firstFingerprint = front.fingerprint();

    ASSERT_TRUE(front.ChangeCertificate());
    // The flag is passed in both modes on purpose: it may admit a certificate for a host not seen
    // before, but must not replace one already stored.
    for (const char* mode : {"--list", "--fetch"}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> args = {mode, url, "--accept-new-certificate"};
        if (std::string(mode) == "--fetch")
            args = {mode, Url("gophers", front.port(), "/0/hello.txt"), "--output",
                    home.File("doc"), "--accept-new-certificate"};
        EXPECT_EQ(Corvane(args), 1);
        EXPECT_NE(err.find("Certificate Changed: The certificate of 127.0.0.1 at port " +
                           std::to_string(front.port()) + " has changed."),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find(firstFingerprint), std::string::npos);
        EXPECT_NE(err.find(front.fingerprint()), std::string::npos);
        // A refused certificate leaves the file as it was, so the second mode meets the same
        // mismatch as the first.
        EXPECT_EQ(KnownHosts(), stored);
        // The accepted listing did send bytes, so this can hold only if the log starts afresh with
        // the changed certificate.
        EXPECT_FALSE(ClientSentBytes(front.Log())) << front.Log();
    }
    // A host known for TLS is never asked in the clear, even by gopher://.
    EXPECT_EQ(Corvane({"--list", Url("gopher", front.port(), "/1/")}), 1);
    EXPECT_NE(err.find("Certificate Changed"), std::string::npos) << err;
}

TEST_F(TlsModeTest, ACertificateTheCaStoreVouchesForNeedsNoFlag) {
    PygopherdServer pygopherd;
    ASSERT_TRUE(pygopherd.running());
    const std::string directory = FrontDirectory("front");
    TlsFront front(pygopherd.port(), directory, 0, true);
    ASSERT_TRUE(front.running());
    const std::string caFile = directory + "/ca.pem";
    // OpenSSL reads its default CA file from this variable; corvane inherits it, which puts the
    // front's own CA in the store for this test.
    ScopedEnv store("SSL_CERT_FILE", caFile.c_str());
    ASSERT_EQ(Corvane({"--list", Url("gophers", front.port(), "/1/")}), 0) << err;
    // A certificate vouched for by the store is recorded as well, though no flag was given.
    EXPECT_NE(
        KnownHosts().find("127.0.0.1 " + std::to_string(front.port()) + " " + front.fingerprint()),
        std::string::npos);
    // A name the certificate does not carry is only trusted on first use.
    EXPECT_EQ(Corvane({"--list", "gophers://localhost:" + std::to_string(front.port()) + "/1/"}),
              1);
    EXPECT_NE(err.find("New Certificate: localhost at port"), std::string::npos) << err;
}

TEST_F(TlsModeTest, PreferTlsFallsBackOnAPlainServerAndRemembersATlsOne) {
    PygopherdServer pygopherd;
    ASSERT_TRUE(pygopherd.running());
    // Taken before PreferTLS is set, so this listing is the plain reference for both later runs.
    ASSERT_EQ(Corvane({"--list", Url("gopher", pygopherd.port(), "/1/")}), 0) << err;
    const std::string plainListing = out;
    home.Write("CORVANE.INI", "[Network]\nPreferTLS=yes\n");

    // The server speaks no TLS, so the listing can only come from the fallback, and the missing
    // KNOWN_HOSTS shows that a failed attempt leaves no entry.
    ASSERT_EQ(Corvane({"--list", Url("gopher", pygopherd.port(), "/1/")}), 0) << err;
    EXPECT_EQ(out, plainListing);
    EXPECT_FALSE(FileExists(home.File("KNOWN_HOSTS")));

    TlsFront front(pygopherd.port(), FrontDirectory("front"));
    ASSERT_TRUE(front.running());
    // The address says gopher, yet the port belongs to the TLS front, so an equal listing means
    // that TLS was used. The certificate is new, hence the flag.
    ASSERT_EQ(Corvane({"--list", Url("gopher", front.port(), "/1/"), "--accept-new-certificate"}),
              0)
        << err;
    EXPECT_EQ(out, plainListing);
    EXPECT_NE(KnownHosts().find("127.0.0.1 " + std::to_string(front.port()) + " "),
              std::string::npos);
}

} // namespace
} // namespace corvane::test
