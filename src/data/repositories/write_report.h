#pragma once

#include "network/interceptor/sync_interceptor.h"

#include <functional>

namespace brixo {

// A caller's report of a repository write (the cart notifier, the comanda service, the payment, the
// inventory dialogs): the capture step that runs on the worker inside the write's own transaction, so that
// its journal and audit row commit or roll back with the write; its send follows the commit. Empty: the
// write reports nothing. A remote repository runs none, since the server journals what its command changed.
using WriteReport = Capture;
// The same, made from what the write answers (a new id, the rows it changed).
template <class Result> using ResultReport = std::function<Capture(const Result&)>;

} // namespace brixo
