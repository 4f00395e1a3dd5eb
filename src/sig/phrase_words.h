// The words of a tag-phrase as the placement takes them, and the two in-line
// codes a word may carry: "~" (a new row, optionally with an alignment digit
// 0, 1 or 2) at its start and "^" (a blank of indentation) after that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/config_record.h"
#include "sig/sig_block.h"

namespace pelko::sig {

// The next blank-separated word of phrase from the 1-based position P, which
// ends just past the word; empty at the end of the phrase. With CharSet 12
// every code of 128 or more is replaced through the record's SevenBitMap.
SigLine NextWord(std::string_view phrase, std::size_t& P, uint8_t CharSet,
                 const config::ConfigRecord& record);

// The word's length without its break code ("~" and an alignment digit).
int VisibleLength(std::string_view word);

// Removes the break code, then the indentation code: with FormatActive each
// leading "^" becomes a blank, without it they are dropped. When the word
// opens a new row (new_row_alignment not null) and FormatActive is on, a
// break digit is stored into *new_row_alignment.
void RemoveCodes(SigLine& word, bool FormatActive, uint8_t* new_row_alignment);

}  // namespace pelko::sig
