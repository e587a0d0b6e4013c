#pragma once

namespace brixo {

// Keeps freed heap memory for the next list instead of handing it back to the system. The database worker
// builds each live list in its own heap arena and the UI thread frees the list before; with the C library's
// default thresholds every large free shrinks that arena and the next list pays page faults to grow it again,
// several times the cost of the query itself. Called once, before any thread starts.
void keepFreedHeapForReuse();

// Hands the freed memory of every heap arena back to the system: after an exceptionally large piece of work
// the kept memory would otherwise stay with the process for good.
void releaseFreedHeap();

} // namespace brixo
