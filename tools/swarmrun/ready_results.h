// The events of a run as its consumers get them. A result's held-back output is made ready to
// show once, before any consumer sees it: its ROM addresses named from the symbol table and,
// under NO_COLOR, without the SGR sequences that a symbol's name may bring. So no consumer does
// it again, and none depends on another having done it first.
#pragma once

#include "buffers.h"
#include "events.h"
#include "symbols.h"

class ReadyResults final : public Subscribers {
public:
    ReadyResults(const SymbolTable &symbols, bool no_color) : symbols_(symbols), no_color_(no_color) {}
    ~ReadyResults() override;
    ReadyResults(const ReadyResults &) = delete;
    ReadyResults &operator=(const ReadyResults &) = delete;

    // The result, its held output made ready, to every subscriber.
    void test_result(const TestResult &result) override;

private:
    const SymbolTable &symbols_;
    bool no_color_;
    TextBuffer held_ = {};  // the ready output of the result being reported; reused
};
