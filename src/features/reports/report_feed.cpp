/*
 * Counts a feed's readers: the first starts its watch, the last to leave stops it.
 */
#include "features/reports/report_feed.h"

namespace brixo {

void ReportFeed::acquire() {
    if (m_readers++ == 0)
        start();
}

void ReportFeed::release() {
    if (m_readers > 0 && --m_readers == 0)
        stop();
}

} // namespace brixo
