/*
 * Runs the resolver against a DNS responder on the loopback address and a hosts file in a
 * temporary home. Configure writes a configuration, has it read and clears the recorded queries; a
 * lookup then gives addresses as text, while the responder's query list shows which names were
 * asked. The resolver keeps its configuration, name server port, stack lookup and last answering
 * service between calls, so the fixture sets them up and resets them around each test.
 */
#include "config/gopher_setup.h"
#include "net/connection_table.h"
#include "net/host_lookup.h"
#include "net/resolver.h"
#include "support/dns_responder.h"
#include "support/free_port.h"
#include "support/scoped_env.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace corvane::test {
namespace {

using Names = std::vector<std::string>;

// The addresses in text form, separated by blanks; "none" for nothing.
std::string Texts(const HostAddresses& addresses) {
    std::string text;
    for (const HostAddress& a : addresses)
        text += (text.empty() ? "" : " ") + AddressText(a);
    return text.empty() ? "none" : text;
}

// A failed lookup and an entry without addresses both come out as "none".
std::string Lookup(const std::string& name) {
    std::optional<HostEntry> entry = DnsGetHostByName(name);
    return entry ? Texts(entry->addresses) : "none";
}

class ResolverTest : public ::testing::Test {
protected:
    ResolverTest() {
        // The entries vary in case, in blanks and tabs, and in trailing comments. dual.example
        // stands on two lines, one for each address family, and dual-alias on the second alone.
        home.Write("hosts", "# test hosts\n"
                            "10.9.9.9   Listed.Example   alias1 # a comment\n"
                            "::1        v6only.example\n"
                            "10.8.8.8\tsecond.example\n"
                            "10.7.7.7 dual.example\n"
                            "2001:db8::7 dual.example dual-alias\n");
        SetNameServerPortForTesting(dns.port());
    }
    ~ResolverTest() override {
        SetNameServerPortForTesting(0);
        // This must come before the LookUpHost below: a test's replacement may hold references to
        // its local variables, which are gone by now.
        SetStackLookupForTesting({});
        LookUpHost("", 0); // forget which service answered
    }
    // Writes RESOLV.CF and makes the resolver read it.
    void Configure(const std::string& contents) {
        home.Write("RESOLV.CF", contents);
        SetResolverPath(home.File("RESOLV.CF"));
        ReloadResolverConfig();
        // Last, so that the list holds just what is asked under the new configuration.
        dns.ClearQueries();
    }

    // The order of these members matters: hostsFile takes its path from `home`. The variables are
    // set before the constructor body runs, and values from the machine's own environment would
    // change which names are asked.
    TempHome home;
    DnsResponder dns;
    ScopedEnv noLocalDomain{"LOCALDOMAIN", nullptr};
    ScopedEnv noAliases{"HOSTALIASES", nullptr};
    ScopedEnv hostsFile{"CORVANE_HOSTS_FILE", home.File("hosts").c_str()};
};

TEST_F(ResolverTest, DnsAnswersAndDottedNamesNeedNoQuery) {
    dns.Add("gopher.example", "192.0.2.1");
    dns.Add("192.0.2.7", "192.0.2.99");
    Configure("nameserver 127.0.0.1\r\n");
    EXPECT_EQ(Lookup("gopher.example"), "192.0.2.1");
    EXPECT_EQ(Lookup("GOPHER.example."), "192.0.2.1");
    EXPECT_EQ(Lookup("missing.example"), "none");
    EXPECT_EQ(Lookup("192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(Lookup("1.2.3.999"), "none");
    Names asked{"gopher.example", "GOPHER.example", "missing.example"};
    EXPECT_EQ(dns.Queries(), asked);
    // With a final dot it is a name.
    EXPECT_EQ(Lookup("192.0.2.7."), "192.0.2.99");
    EXPECT_EQ(dns.Queries().back(), "192.0.2.7");
    // An answer is not taken from the hosts file.
    EXPECT_EQ(Lookup("listed.example"), "none");
}

TEST_F(ResolverTest, SearchListOrder) {
    // No records are added, so each lookup fails and the queries show the full order tried. A
    // dotless "host" goes through the domain and its parents down to two labels: host.c.test is
    // asked, host.test is not. A name with a dot is also tried as it stands, after the search
    // list, and a final dot skips the list. A later domain line replaces an earlier search line,
    // LOCALDOMAIN overrides the domain, and "Domain" with a capital is not recognised.
    struct {
        std::string config;
        const char* localDomain;
        std::string name;
        Names queries;
    } cases[] = {
        {"domain a.b.c.test\n",
         nullptr,
         "host",
         {"host.a.b.c.test", "host.b.c.test", "host.c.test"}},
        {"domain d.test\n", nullptr, "www.example", {"www.example.d.test", "www.example"}},
        {"search one.test two.test\n", nullptr, "host", {"host.one.test", "host.two.test"}},
        {"search one.test\ndomain three.test\n", nullptr, "host", {"host.three.test"}},
        {"domain d.test\n", "local.test", "host", {"host.local.test"}},
        {"domain d.test\n", nullptr, "abs.name.", {"abs.name"}},
        {"Domain d.test\n", nullptr, "h.x", {"h.x"}},
    };
    for (const auto& c : cases) {
        // Set before Configure and kept until the lookup is over, then put back before the next
        // case.
        ScopedEnv local("LOCALDOMAIN", c.localDomain);
        Configure(c.config + "nameserver 127.0.0.1\n");
        EXPECT_EQ(Lookup(c.name), "none");
        EXPECT_EQ(dns.Queries(), c.queries) << c.config;
    }
}

TEST_F(ResolverTest, HostAliasesForNamesWithoutDot) {
    home.Write("aliases", "short real.example\n");
    ScopedEnv aliases("HOSTALIASES", home.File("aliases").c_str());
    dns.Add("real.example", "192.0.2.5");
    Configure("nameserver 127.0.0.1\n");
    EXPECT_EQ(Lookup("short"), "192.0.2.5");
    // The alias is the one name asked; "short" itself does not reach the server.
    EXPECT_EQ(dns.Queries(), Names{"real.example"});
}

TEST_F(ResolverTest, HostsFileWhenNoServerCanBeReached) {
    // DNS holds a different address from the hosts file, so the result tells which of the two was
    // used.
    dns.Add("listed.example", "192.0.2.1");
    // No name server at all: the hosts file alone, DNS never asked.
    Configure("domain d.test\n");
    EXPECT_EQ(Lookup("LISTED.example"), "10.9.9.9");
    EXPECT_EQ(Lookup("alias1"), "10.9.9.9");
    EXPECT_EQ(Lookup("second.example"), "10.8.8.8");
    EXPECT_EQ(Lookup("v6only.example"), "::1");
    // Both lines of the name are joined, with the IPv6 address first although its line comes
    // second.
    EXPECT_EQ(Lookup("dual.example"), "2001:db8::7 10.7.7.7");
    EXPECT_EQ(Lookup("dual-alias"), "2001:db8::7");
    EXPECT_EQ(Lookup("unknown"), "none");
    EXPECT_TRUE(dns.Queries().empty());

    // A missing configuration file is the same.
    SetResolverPath(home.File("NO-SUCH.CF"));
    ReloadResolverConfig();
    EXPECT_EQ(Lookup("listed.example"), "10.9.9.9");

    // So is a pipe in its place, never waited on: should the read wait for
    // a writer, one comes after two seconds.
    const std::string fifo = home.File("FIFO.CF");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> read{false};
    // The safety net for a blocked read: after at most 200 waits of 10 ms it opens the pipe for
    // writing, which would release a waiting reader. O_NONBLOCK makes that open fail at once when
    // nobody is reading, so the thread cannot hang itself.
    std::thread writer([&] {
        for (int i = 0; i < 200 && !read; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    SetResolverPath(fifo);
    ReloadResolverConfig();
    EXPECT_EQ(Lookup("listed.example"), "10.9.9.9");
    // Lets the thread leave its loop within one more wait; otherwise join would take the full two
    // seconds and break the limit below.
    read = true;
    writer.join();
    // One second lies well below the writer's two, so a read that waited for the writer could not
    // pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // Servers that refuse: the hosts file too.
    SetNameServerPortForTesting(UnusedLoopbackPort(SOCK_DGRAM));
    Configure("nameserver 127.0.0.1\nnameserver 127.0.0.1\nnameserver 127.0.0.1\n");
    EXPECT_EQ(Lookup("listed.example"), "10.9.9.9");
    EXPECT_EQ(Lookup("elsewhere.example"), "none");

    // A missing hosts file gives nothing.
    ScopedEnv gone("CORVANE_HOSTS_FILE", home.File("no-hosts").c_str());
    EXPECT_EQ(Lookup("listed.example"), "none");
}

TEST_F(ResolverTest, OnlyThreeNameServersAreUsed) {
    // The responder listens on 127.0.0.1 only: three servers that refuse come
    // first, the fourth would answer.
    dns.Add("listed.example", "192.0.2.1");
    Configure("nameserver 127.0.0.2\nnameserver bogus\nnameserver 127.0.0.3\n"
              "nameserver 127.0.0.4\nnameserver 127.0.0.1\n");
    EXPECT_EQ(Lookup("listed.example"), "10.9.9.9");
    EXPECT_TRUE(dns.Queries().empty());
    Configure("nameserver 127.0.0.2\nnameserver bogus\nnameserver 127.0.0.1\n");
    EXPECT_EQ(Lookup("listed.example"), "192.0.2.1");
}

TEST_F(ResolverTest, TheBuiltConfiguration) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of the literal with the NUL; as a C string it would end
    // after "nul.test" and lose the name server line. The other cases show that the first search
    // name becomes the default domain, that a.b.test adds its parent b.test but not "test", and
    // that words after a server address are ignored.
    const struct {
        std::string file;
        std::string domain;
        Names search;
        std::string servers;
    } cases[] = {
        {"domain a.b.test\r\nnameserver 127.0.0.2\r\nnameserver ::1\r\n",
         "a.b.test",
         {"a.b.test", "b.test"},
         "127.0.0.2 ::1"},
        {"search one.test two.test\nnameserver 10.0.0.1 extra\n",
         "one.test",
         {"one.test", "two.test"},
         "10.0.0.1"},
        // A NUL byte ends the line's text, and the next line is still read.
        {"domain nul.test\0junk\nnameserver 127.0.0.3\n"s, "nul.test", {"nul.test"}, "127.0.0.3"},
    };
    for (const auto& c : cases) {
        Configure(c.file);
        const ResolverConfiguration built = CurrentResolverConfiguration();
        EXPECT_EQ(built.defaultDomain, c.domain);
        EXPECT_EQ(built.searchList, c.search);
        std::string servers;
        for (const HostAddress& a : built.nameServers)
            servers += (servers.empty() ? "" : " ") + AddressText(a);
        EXPECT_EQ(servers, c.servers);
    }
}

TEST_F(ResolverTest, ConfigurationIsReadOnceUntilReload) {
    dns.Add("gopher.example", "192.0.2.1");
    Configure("nameserver 127.0.0.1\n");
    EXPECT_EQ(Lookup("gopher.example"), "192.0.2.1");
    // The new file has no name server, but until the reload the old one is still asked. Afterwards
    // just the hosts file is left, which does not list this name.
    home.Write("RESOLV.CF", "domain d.test\n");
    EXPECT_EQ(Lookup("gopher.example"), "192.0.2.1");
    ReloadResolverConfig();
    EXPECT_EQ(Lookup("gopher.example"), "none");
}

TEST_F(ResolverTest, LookUpHostOrderWithBothServices) {
    dns.Add("dns-only", "192.0.2.1");
    dns.Add("both", "192.0.2.2");
    Configure("nameserver 127.0.0.1\n");
    Names stackAsked;
    // Stands in for the system's own lookup: it records each host asked and knows two names, both
    // as 10.0.0.1. DNS gives "both" another address, so the result shows which service answered.
    SetStackLookupForTesting([&](const std::string& host) -> HostAddresses {
        stackAsked.push_back(host);
        if (host == "stack-only" || host == "both")
            return {Ipv4Address(htonl(0x0A000001))};
        return {};
    });
    const uint16_t both = NetUseVendor | NetUseDns;
    auto look = [&](const std::string& host, uint16_t flags) {
        return Texts(LookUpHost(host, flags));
    };

    // DNS first while it answers.
    EXPECT_EQ(look("both", both), "192.0.2.2");
    EXPECT_TRUE(stackAsked.empty());
    // DNS fails, the stack answers: from now on the stack is asked first.
    EXPECT_EQ(look("stack-only", both), "10.0.0.1");
    EXPECT_EQ(stackAsked, Names{"stack-only"});
    dns.ClearQueries();
    // The same name as in the first lookup, now with the stack's address: the service that
    // answered last is remembered across calls and hosts.
    EXPECT_EQ(look("both", both), "10.0.0.1");
    EXPECT_TRUE(dns.Queries().empty());
    // The stack fails and DNS answers: DNS is first again.
    stackAsked.clear();
    EXPECT_EQ(look("dns-only", both), "192.0.2.1");
    EXPECT_EQ(stackAsked, Names{"dns-only"});
    stackAsked.clear();
    EXPECT_EQ(look("both", both), "192.0.2.2");
    EXPECT_TRUE(stackAsked.empty());
    // With the stack first, it is asked twice for a name nobody knows.
    EXPECT_EQ(look("stack-only", both), "10.0.0.1");
    stackAsked.clear();
    EXPECT_EQ(look("nobody", both), "none");
    EXPECT_EQ(stackAsked, (Names{"nobody", "nobody"}));
    // A change of flags forgets which service answered.
    EXPECT_EQ(look("stack-only", both), "10.0.0.1");
    // Using the stack alone for one call is a change of flags, and so is going back to both. Had
    // the stack stayed first, the lookup below would give 10.0.0.1.
    EXPECT_EQ(look("stack-only", NetUseVendor), "10.0.0.1");
    dns.ClearQueries();
    stackAsked.clear();
    EXPECT_EQ(look("both", both), "192.0.2.2");
    EXPECT_TRUE(stackAsked.empty());
    // The default, the stack alone, never asks DNS.
    dns.ClearQueries();
    EXPECT_EQ(look("dns-only", NetUseVendor), "none");
    EXPECT_TRUE(dns.Queries().empty());

    EXPECT_EQ(ResolveToAddressText("both", NetUseDns), "192.0.2.2");
    // When nothing is found, the host comes back unchanged, so the caller cannot tell failure from
    // the result being empty.
    EXPECT_EQ(ResolveToAddressText("nobody", NetUseDns), "nobody");
}

TEST_F(ResolverTest, AaaaAndARecordsIpv6FirstFromAnIpv6NameServer) {
    dns.Add("dual.example", "192.0.2.7");
    dns.Add("dual.example", "2001:db8::7");
    // Written with capitals and spare zeros on purpose: the result must come out in the short
    // lower-case form.
    dns.Add("v6.example", "2001:DB8:0:0::6");
    dns.Add("v4.example", "192.0.2.4");
    // The same records are asked for over IPv4 and then IPv6; Configure clears the queries, so
    // each round is checked on its own.
    for (const char* server : {"127.0.0.1", "::1"}) {
        Configure(std::string("nameserver ") + server + "\n");
        EXPECT_EQ(Lookup("dual.example"), "2001:db8::7 192.0.2.7") << server;
        EXPECT_EQ(Lookup("v6.example"), "2001:db8::6") << server;
        EXPECT_EQ(Lookup("v4.example"), "192.0.2.4") << server;
        // A name that does not exist costs no second question.
        EXPECT_EQ(Lookup("missing.example"), "none") << server;
        // 28 is the DNS type of AAAA records. v4.example is listed although it has none, while
        // missing.example is absent: its first question already said that the name does not exist.
        EXPECT_EQ(dns.Queries(28), (Names{"dual.example", "v6.example", "v4.example"})) << server;
    }
    // Addresses are converted, never asked.
    dns.ClearQueries();
    EXPECT_EQ(Lookup("2001:db8::1"), "2001:db8::1");
    // A malformed IPv6 address fails without being sent to the server as a name.
    EXPECT_EQ(Lookup("1::2::3"), "none");
    EXPECT_TRUE(dns.Queries(28).empty());
    EXPECT_EQ(ResolveToAddressText("dual.example", NetUseDns), "2001:db8::7");
    // The brackets around an IPv6 address are taken off before it is converted.
    EXPECT_EQ(ResolveToAddressText("[2001:db8::1]", NetUseDns), "2001:db8::1");
}

TEST_F(ResolverTest, OnlyRecordsOfTheAskedNameAndItsAliasesCount) {
    // The chain runs from www to web to host. The entry takes the name at its end, and the names
    // passed on the way become its aliases in that order.
    dns.AddAlias("www.example", "web.example");
    dns.AddAlias("web.example", "host.example");
    dns.Add("host.example", "192.0.2.9");
    dns.AddForeign("www.example", "victim.example", "192.0.2.66");
    dns.AddForeign("planted.example", "victim.example", "192.0.2.66");
    Configure("nameserver 127.0.0.1\n");
    std::optional<HostEntry> entry = DnsGetHostByName("www.example");
    ASSERT_TRUE(entry);
    EXPECT_EQ(Texts(entry->addresses), "192.0.2.9");
    EXPECT_EQ(entry->name, "host.example");
    EXPECT_EQ(entry->aliases, (Names{"www.example", "web.example"}));
    // The answer to this name holds nothing but a foreign record, so it counts as no answer.
    EXPECT_EQ(Lookup("planted.example"), "none");
}

TEST_F(ResolverTest, AnAnswerTooLongForADatagramIsReadWholeOverTcp) {
    std::string expected;
    // An A record takes 14 bytes besides its owner name, so 100 of them need more than 1400 bytes,
    // well over the 512 of a plain DNS datagram. The expected text is built in the order of
    // adding, which the result must keep.
    for (int i = 1; i <= 100; ++i) {
        const std::string address = "192.0.2." + std::to_string(i);
        dns.Add("many.example", address);
        expected += (expected.empty() ? "" : " ") + address;
    }
    Configure("nameserver 127.0.0.1\n");
    EXPECT_EQ(Lookup("many.example"), expected);
    // The complete list alone would not show how it arrived; this confirms that at least one query
    // came over TCP.
    EXPECT_GE(dns.TcpQueries(), 1);
}

} // namespace
} // namespace corvane::test
