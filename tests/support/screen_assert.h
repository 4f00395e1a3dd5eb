// Assertions on the cell grid of a screen::VideoModel, and the cells read
// back as text or bytes; positions in the library's (column, row) order.
// A page full of distinct cells for tests of what a window restores.
// Expected text is
// UTF-8 and compared glyph by glyph with the cells' CP437 characters as they
// are shown (Cp437ToUnicode), so box lines can be written as "┌──┐". On a
// mismatch the whole row is printed, its text and its attributes, and the
// failure is reported at the caller's line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"
#include "screen/video_model.h"

namespace pelko::test_support {

// Code points of UTF-8 text; a malformed byte stands for itself, so a test
// typo shows up as a mismatch, never as a crash.
inline std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    if (extra > 0 && i + extra >= text.size()) extra = 0;  // cut short: bytes stand alone
    char32_t u = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) u = u << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(u);
    i += 1 + extra;
  }
  return out;
}

// The row as the test sees it, for failure messages.
inline std::string DescribeRow(const screen::VideoModel& model, uint8_t page, int row) {
  std::string ruler, wide_ruler;
  for (int c = 0; c < screen::kColumns; ++c) {
    ruler += static_cast<char>('0' + c % 10);
    wide_ruler += static_cast<char>('0' + c / 10);
    wide_ruler += static_cast<char>('0' + c % 10);
  }
  return "page " + std::to_string(page) + " row " + std::to_string(row) + ":\n  column " + ruler +
         "\n  text   " + model.RowText(page, row) + "\n  column " + wide_ruler + "\n  attrs  " +
         model.RowAttributes(page, row);
}

// Columns column .. column + count - 1 of a row, as UTF-8 text.
inline std::string CellsText(const screen::VideoModel& model, uint8_t page, int column, int row,
                             int count) {
  std::string out;
  for (int c = column; c < column + count; ++c) model.CellAt(page, c, row).glyph.AppendTo(out);
  return out;
}

// The characters of columns column .. column + count - 1 of a row, one
// CP437 byte a cell.
inline std::string CellBytes(const screen::VideoModel& model, uint8_t page, int column, int row,
                             int count) {
  std::string out;
  for (int c = column; c < column + count; ++c) {
    out += static_cast<char>(model.CellAt(page, c, row).Character());
  }
  return out;
}

// Fills the page with a pattern that differs from cell to cell, so that a
// restore that misses one shows.
inline void FillPattern(screen::Screen& screen, uint8_t page = 0) {
  for (int row = 0; row < screen::kRows; ++row) {
    for (int column = 0; column < screen::kColumns; ++column) {
      screen.PutCell(page, static_cast<uint8_t>(row * 3 + column), static_cast<uint8_t>(column),
                     static_cast<uint8_t>(row), static_cast<uint8_t>('A' + (row + column) % 26));
    }
  }
}

// The row starts with expected (a whole row when expected has 80 glyphs).
inline void ExpectRowText(const screen::VideoModel& model, uint8_t page, int row,
                          std::string_view expected,
                          std::source_location where = std::source_location::current()) {
  std::vector<char32_t> want = DecodeUtf8(expected);
  bool ok = want.size() <= static_cast<std::size_t>(screen::kColumns);
  for (std::size_t c = 0; ok && c < want.size(); ++c) {
    ok = model.CellAt(page, static_cast<int>(c), row).glyph.CodePoint() == want[c];
  }
  if (!ok) {
    ADD_FAILURE_AT(where.file_name(), where.line())
        << "row text does not start with \"" << expected << "\"\n"
        << DescribeRow(model, page, row);
  }
}

// The cells from (column, row) to the right show text.
inline void ExpectCells(const screen::VideoModel& model, uint8_t page, int column, int row,
                        std::string_view text,
                        std::source_location where = std::source_location::current()) {
  std::vector<char32_t> want = DecodeUtf8(text);
  for (std::size_t k = 0; k < want.size(); ++k) {
    int c = column + static_cast<int>(k);
    char32_t got = c < screen::kColumns ? model.CellAt(page, c, row).glyph.CodePoint() : U'\uFFFD';
    if (got != want[k]) {
      ADD_FAILURE_AT(where.file_name(), where.line())
          << "cells from column " << column << " do not show \"" << text
          << "\": first difference at column " << c << "\n"
          << DescribeRow(model, page, row);
      return;
    }
  }
}

// Every cell of the row from column_from through column_to has the attribute.
inline void ExpectAttributes(const screen::VideoModel& model, uint8_t page, int column_from,
                             int column_to, int row, uint8_t attribute,
                             std::source_location where = std::source_location::current()) {
  for (int c = column_from; c <= column_to; ++c) {
    uint8_t got = model.CellAt(page, c, row).attribute;
    if (got != attribute) {
      char message[96];
      std::snprintf(message, sizeof message,
                    "attribute %02X expected in columns %d-%d, column %d has %02X", attribute,
                    column_from, column_to, c, got);
      ADD_FAILURE_AT(where.file_name(), where.line()) << message << "\n"
                                                      << DescribeRow(model, page, row);
      return;
    }
  }
}

}  // namespace pelko::test_support
