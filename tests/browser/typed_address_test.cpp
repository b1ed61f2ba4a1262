#include "browser/typed_address.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

TEST(TypedAddressTest, BareHostsBecomeGopherUrlsAndOthersStay) {
    // The colon alone does not decide: "news:" is kept as a scheme, while the colons in
    // "[::1]:7070" belong to an address.
    const std::pair<const char*, const char*> cases[] = {
        {"  gopher.example.org/1/x \t", "gopher://gopher.example.org/1/x"},
        {"gopher://h/0/a b", "gopher://h/0/a b"},
        {"https://example.org/", "https://example.org/"},
        {"MAILTO:me@example.org", "MAILTO:me@example.org"},
        {"news:comp.infosystems.gopher", "news:comp.infosystems.gopher"},
        {"[::1]:7070/1/", "gopher://[::1]:7070/1/"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [typed, url] : cases)
        EXPECT_EQ(TypedAddressUrl(typed), url) << typed;
}

} // namespace
} // namespace corvane::test
