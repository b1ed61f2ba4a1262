/*
 * Checks that WithoutAttachments takes the attachment fields out of a mailto link and leaves its
 * other fields, and other kinds of links, as they were.
 */
#include "browser/web_opener.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// A mail program would attach the named file of the user's to the mail.
TEST(WebOpenerTest, MailtoLinksLoseTheirAttachments) {
    // A field's name is compared whole, without regard to case and after percent-decoding, so
    // "%61ttach" goes but "attachments" stays. When no field is left the question mark goes too,
    // and the empty field in "&&" leaves no stray separator.
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:a@example.org", "mailto:a@example.org"},
        {"mailto:a@example.org?subject=Hi&body=x", "mailto:a@example.org?subject=Hi&body=x"},
        {"mailto:a@example.org?attach=/etc/passwd", "mailto:a@example.org"},
        {"mailto:a@example.org?subject=Hi&ATTACH=~/.ssh/id_rsa&body=x",
         "mailto:a@example.org?subject=Hi&body=x"},
        {"MAILTO:a@example.org?Attachment=/etc/shadow&subject=Hi",
         "MAILTO:a@example.org?subject=Hi"},
        {"mailto:a@example.org?%61ttach=/etc/passwd&cc=b@example.org",
         "mailto:a@example.org?cc=b@example.org"},
        {"mailto:a@example.org?attach&attachment=x&&subject=s", "mailto:a@example.org?subject=s"},
        {"mailto:a@example.org?attachments=x", "mailto:a@example.org?attachments=x"},
        {"https://example.org/?attach=x", "https://example.org/?attach=x"},
    };
    for (const auto& [url, sent] : cases)
        EXPECT_EQ(WithoutAttachments(url), sent) << url;
}

} // namespace
} // namespace corvane
