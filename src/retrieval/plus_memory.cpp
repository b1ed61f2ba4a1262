/*
 * Keeps a set of host and port pairs in which absence means yes, so a server not yet tried counts
 * as answering attribute listings.
 */
#include "retrieval/plus_memory.h"

#include <set>
#include <utility>

namespace corvane {

namespace {

// Built on first use, so it is ready however early a caller comes.
std::set<std::pair<std::string, uint16_t>>& PlainServers() {
    static std::set<std::pair<std::string, uint16_t>> servers;
    return servers;
}

} // namespace

bool AnswersAttributeListings(const std::string& host, uint16_t port) {
    return PlainServers().count({host, port}) == 0;
}

void RememberNoAttributeListings(const std::string& host, uint16_t port) {
    PlainServers().insert({host, port});
}

void ForgetAttributeListingServers() {
    PlainServers().clear();
}

} // namespace corvane
