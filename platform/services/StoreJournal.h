#pragma once
#include "Store.h"

#include <filesystem>
#include <string>

namespace platform {

// The stand-in's record of unfinished transactions, one JSON file in the data directory,
// written atomically on every change so that a crash leaves it whole.
struct StoreJournal {
    static TransactionList parse(const std::string& text); // throws std::runtime_error
    static std::string serialize(const TransactionList& transactions);

    // A missing file is an empty journal; a damaged one is logged and set aside.
    static TransactionList load(const std::filesystem::path& file);
    static bool save(const std::filesystem::path& file, const TransactionList& transactions);
};

} // namespace platform
