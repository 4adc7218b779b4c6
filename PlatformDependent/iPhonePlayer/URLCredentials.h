#pragma once
// Credentials an address carries in its authority, and the address without
// them: what a request sends them from, and what is safe to show.

#include <string>

// An address without the credentials its authority carried: the part
// between "://" (or the start, without one) and the first "/", "?" or "#"
// holds them before its last "@", as user[:password], percent-encoded. An
// "@" in the path or query is none.
struct URLWithoutCredentials
{
    std::string url;
    std::string user;
    std::string password;
    bool hasCredentials = false;
};
URLWithoutCredentials TakeCredentialsFromURL(const std::string& url);
