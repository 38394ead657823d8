#pragma once
// Registers the friend pages with the page machine, each with its descriptor: the hub (20),
// the requests (21), the search (22), the block list (23), the note inbox (24) and note
// writing (25).
void registerFriendPages();
