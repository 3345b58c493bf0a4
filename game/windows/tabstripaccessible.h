#pragma once

class QTabBar;

namespace vorbix {

// The tab strip of a TabControl as a screen reader meets it: a page tab list
// whose page tabs are named by their captions, the shown one selected, and
// which says a page tab has the keyboard focus only while the strip itself
// has it. (A plain tab bar says its shown tab is focused wherever the focus
// is, so a reader polling the window for the focus finds "Card Style" while
// the player is on OK.) A press on a page tab shows its page.
//
// Installs, once for the program, the factory that gives the strips of every
// TabControl this view.
void offerTabStripsToReaders();

// Whether `bar` is a TabControl's strip, which the factory describes.
bool isTabControlStrip(const QTabBar* bar);

} // namespace vorbix
