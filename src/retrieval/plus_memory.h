// Servers found not to answer "\t$" requests, remembered for the rest of the run.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

bool AnswersAttributeListings(const std::string& host, uint16_t port);
void RememberNoAttributeListings(const std::string& host, uint16_t port);
// Tests only: forgets every server.
void ForgetAttributeListingServers();

} // namespace corvane
