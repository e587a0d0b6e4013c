#pragma once

namespace brixo {

// Makes every text input that hides what it holds (a password echo mode) give a screen reader its mask in
// place of its text: as its value, through its text interface and in its text-change events. Qt's own
// interface for Qt Quick text inputs hands the typed text out in clear whatever the echo mode. Once, before
// the first window shows; a second call changes nothing.
void installPasswordAccessibility();

} // namespace brixo
