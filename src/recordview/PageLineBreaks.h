#pragma once

#include <QString>

// Line breaks for the page display. A record's texts may hold words of any length (a pasted
// address, a run of one character); the display lays out a long word in time that grows with
// the square of its length, so a description holding one word of megabytes would hold the
// window up for minutes. BreakLongWords gives such words a place to break: a zero-width space
// (U+200B) after every `longest` characters of a word. Only the text is touched, never a tag or
// its attribute values, and never inside a character entity ("&amp;") or a surrogate pair;
// whitespace, "<br>" and paragraph tags end a word. Pages without long words come back
// unchanged.
QString BreakLongWords(const QString& html, int longest);
