#pragma once
// The server paths whose requests change what the server stores: a draw, an item use, a save,
// a sign-up, a friend action, a note or present, a charged game start, the end of a run.
//
// The request channel sends such a request again only when it surely never reached the server
// (the connection or the TLS handshake failed before anything was sent). After a cut or
// timed-out reply the server may have acted on it, so the caller hears the failure instead and
// a second purchase, save or credit cannot happen. Requests that only read (the logins, the id
// and nickname checks, friend data, starts that charge nothing) keep the channel's resends.
//
// A module that adds a request which changes server state adds its path to the table in
// StateChangingPaths.cpp, under its own heading, as one more line. A path that is not listed is
// taken to only read.
#include <span>
#include <string_view>

namespace com::tavrin {

// True when a request to `path` (a path constant, or the path part of a full address) changes
// server state.
bool changesServerState(std::string_view path);

// The listed paths, for tests and traces.
std::span<const std::string_view> stateChangingPaths();

}  // namespace com::tavrin
