/*
 * Checks remembered server certificates at three levels: the text of the list, the file it is
 * stored in, and the decision whether to accept a fingerprint. The file tests work in a temporary
 * home, and the trust tests add a scripted desktop that records message boxes and gives queued
 * answers. An answer must be queued before the call that asks. The certificate policy outlasts a
 * call, so both trust tests set it first and the headless one puts the default back.
 */
#include "net/certificate_trust.h"
#include "net/known_hosts.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvane::test {
namespace {

// Two different values in the form the list accepts: 32 pairs of uppercase hex digits joined by
// colons.
const std::string kFirst = "6C:61:52:37:A6:84:1E:9E:53:DB:55:49:61:D8:47:FC:82:EB:5E:E1:83:8C:DA:"
                           "33:A0:65:64:CC:3B:F9:27:FD";
const std::string kSecond = "69:B0:8A:16:BC:CA:3E:65:30:D5:C1:03:40:4B:D7:07:32:CE:E3:CB:B5:B5:FB:"
                            "A8:C2:26:23:98:EF:A5:89:F7";

TEST(KnownHosts, ReadsEntriesAndKeepsEveryOtherLine) {
    // Seven lines, of which three are usable entries. The last one has the first colon of its
    // fingerprint replaced, giving "6Cx61:" at the start.
    const std::string text = "# fingerprints\n"
                             "gopher.example.org 70 " +
                             kFirst +
                             "\n"
                             "2001:db8::1 7070 " +
                             kSecond +
                             "\r\n"
                             "odd%20host 105 " +
                             kFirst +
                             "\n"
                             "short line\n"
                             "bad.port 0 " +
                             kFirst +
                             "\n"
                             "lower.case 70 " +
                             kFirst.substr(0, 2) + "x" + kFirst.substr(3) + "\n";
    const KnownHosts known = KnownHosts::Parse(text);
    // Lines that are no entries count too, and the final line end adds no eighth line.
    ASSERT_EQ(known.Lines().size(), 7u);
    ASSERT_NE(known.Find("gopher.example.org", 70), nullptr);
    EXPECT_EQ(known.Find("gopher.example.org", 70)->fingerprint, kFirst);
    // This entry ended in CR LF, so the CR must not become part of the fingerprint.
    EXPECT_EQ(known.Find("2001:db8::1", 7070)->fingerprint, kSecond);
    // The host is stored escaped but looked up in its plain form.
    EXPECT_NE(known.Find("odd host", 105), nullptr);
    EXPECT_EQ(known.Find("gopher.example.org", 71), nullptr);
    EXPECT_EQ(known.Find("bad.port", 0), nullptr);
    EXPECT_EQ(known.Lines()[4].text, "short line");
    // Written back, the same lines come out.
    EXPECT_EQ(KnownHosts::Parse(known.Format()).Lines(), known.Lines());
}

TEST(KnownHosts, StoredFileIsPrivateAndReplacesOneHostsLine) {
    TempHome home;
    ASSERT_TRUE(RememberHostCertificate("a.example", 70, kFirst));
    ASSERT_TRUE(RememberHostCertificate("b.example", 70, kFirst));
    // A second certificate for the same host and port replaces the line where it stands, so
    // a.example stays ahead of b.example.
    ASSERT_TRUE(RememberHostCertificate("a.example", 70, kSecond));
    EXPECT_EQ(home.Read(kKnownHostsName),
              "a.example 70 " + kSecond + "\nb.example 70 " + kFirst + "\n");
    struct stat st {};
    ASSERT_EQ(stat(home.File(kKnownHostsName).c_str(), &st), 0);
    // The mask removes the file type bits; what remains must be read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(IsKnownTlsHost("b.example", 70));
    EXPECT_FALSE(IsKnownTlsHost("b.example", 71));
    EXPECT_FALSE(RememberHostCertificate("c.example", 70, "not a fingerprint"));
    // A host that would start a comment, or hold a blank, is escaped.
    ASSERT_TRUE(RememberHostCertificate("#odd host", 70, kFirst));
    // The leading line end in the pattern shows that the escaped host starts its line: '#' is
    // written as %23 and the blank as %20.
    EXPECT_NE(home.Read(kKnownHostsName).find("\n%23odd%20host 70 "), std::string::npos);
    EXPECT_TRUE(IsKnownTlsHost("#odd host", 70));
}

TEST(CertificateTrust, FirstUseStoresAChangeAsksAndNoKeepsTheOld) {
    TempHome home;
    ScriptedDesktop desktop;
    SetCertificatePolicy({});
    EXPECT_TRUE(TrustServerCertificate("h.example", 70, false, kFirst));
    // The first use is stored without a question, and the same fingerprint is then accepted; the
    // count of one box further down covers that second call as well.
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(TrustServerCertificate("h.example", 70, false, kFirst));

    // Changed: the box shows both; the safe answer keeps the stored one.
    EXPECT_FALSE(TrustServerCertificate("h.example", 70, false, kSecond));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, kCertificateChangedCaption);
    EXPECT_EQ(desktop.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_NE(desktop.boxes[0].text.find(kFirst), std::string::npos);
    EXPECT_NE(desktop.boxes[0].text.find(kSecond), std::string::npos);
    EXPECT_NE(home.Read(kKnownHostsName).find(kFirst), std::string::npos);

    desktop.boxAnswers.push_back(BoxAnswer::Yes);
    EXPECT_TRUE(TrustServerCertificate("h.example", 70, false, kSecond));
    EXPECT_EQ(home.Read(kKnownHostsName), "h.example 70 " + kSecond + "\n");

    // A chain the CA store vouches for is taken whatever was stored.
    EXPECT_TRUE(TrustServerCertificate("h.example", 70, true, kFirst));
    // Still the two boxes of the changed certificate: the verified chain asked nothing, although
    // its fingerprint differs from the stored one.
    EXPECT_EQ(desktop.boxes.size(), 2u);
}

TEST(CertificateTrust, HeadlessPolicyRefusesFirstUseAndNeverReplaces) {
    TempHome home;
    ScriptedDesktop desktop;
    // Under this policy a first use is refused and a changed certificate cannot be accepted from
    // the box; the third value is added to the box text.
    SetCertificatePolicy({false, false, "\nhint"});
    EXPECT_FALSE(TrustServerCertificate("h.example", 70, false, kFirst));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, kNewCertificateCaption);
    EXPECT_NE(desktop.boxes[0].text.find("\nhint"), std::string::npos);
    // A refused first use must leave nothing behind, or the next attempt would find a stored
    // entry.
    EXPECT_FALSE(FileExists(home.File(kKnownHostsName)));

    ASSERT_TRUE(RememberHostCertificate("h.example", 70, kFirst));
    // The queued Yes must have no effect: the box offers Ok alone, and the stored line stays.
    desktop.boxAnswers.push_back(BoxAnswer::Yes);
    EXPECT_FALSE(TrustServerCertificate("h.example", 70, false, kSecond));
    EXPECT_EQ(desktop.boxes.back().buttons, BoxButtons::Ok);
    EXPECT_EQ(home.Read(kKnownHostsName), "h.example 70 " + kFirst + "\n");
    SetCertificatePolicy({});
}

} // namespace
} // namespace corvane::test
