/*
 * Turns transactions into JSON and back, and keeps the text in a file. The writer and the reader
 * mirror each other, and both call themselves for the original of a restored transaction, so a
 * change to the format has to be made in both. Parsing is strict and throws on the first bad
 * entry; loading catches that, moves the file away and starts with an empty list.
 */
#include "StoreJournal.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Preferences.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

json entry(const PaymentTransaction& t) {
    json out = {{"id", t.transactionIdentifier()},
                {"product", t.payment() ? t.payment()->productIdentifier : ""},
                {"state", static_cast<int>(t.transactionState())}};
    // The error and the original are written only when present, and the reader treats a missing
    // key as none.
    if (t.error()) out["error"] = {{"code", t.error()->code}, {"message", t.error()->localizedDescription}};
    if (t.originalTransaction()) out["original"] = entry(*t.originalTransaction());
    return out;
}

std::shared_ptr<PaymentTransaction> transaction(const json& in) {
    if (!in.is_object() || !in.contains("id") || !in["id"].is_string() || !in.contains("product") ||
        !in["product"].is_string() || !in.contains("state") || !in["state"].is_number_integer())
        throw std::runtime_error("a transaction needs a text \"id\", a text \"product\" and an integer \"state\"");
    const int state = in["state"].get<int>();
    // The range matches the values of TransactionState, so the cast below cannot produce a value
    // without a name.
    if (state < 0 || state > 3) throw std::runtime_error("unknown transaction state " + std::to_string(state));
    auto payment = std::make_shared<Payment>();
    payment->productIdentifier = in["product"].get<std::string>();
    std::optional<StoreError> error;
    if (in.contains("error")) {
        const json& e = in["error"];
        // A missing code yields a null value here, which is not an integer, so a missing code and
        // one of the wrong type end in the same exception.
        if (!e.is_object() || !e.value("code", json()).is_number_integer())
            throw std::runtime_error("a transaction error needs an integer \"code\"");
        error = StoreError{e["code"].get<int>(), e.value("message", std::string())};
    }
    std::shared_ptr<PaymentTransaction> original;
    // The original is held to the same checks, so a bad one makes the whole entry fail.
    if (in.contains("original")) original = transaction(in["original"]);
    return std::make_shared<PaymentTransaction>(in["id"].get<std::string>(), std::move(payment),
                                                static_cast<TransactionState>(state), std::move(error),
                                                std::move(original));
}

} // namespace

TransactionList StoreJournal::parse(const std::string& text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("transactions") || !doc["transactions"].is_array())
        throw std::runtime_error("expected an object with a \"transactions\" list");
    TransactionList out;
    // One bad entry discards the entries already read, so a caller never gets a partial list.
    for (const json& item : doc["transactions"]) out.push_back(transaction(item));
    return out;
}

std::string StoreJournal::serialize(const TransactionList& transactions) {
    // An explicit array is needed for the empty case: a default json value is null, and parse
    // would refuse "transactions": null on the next load.
    json list = json::array();
    for (const auto& t : transactions) list.push_back(entry(*t));
    return json{{"transactions", list}}.dump(2) + "\n";
}

TransactionList StoreJournal::load(const std::filesystem::path& file) {
    auto text = readWholeFile(file);
    if (!text) return {};
    try {
        return parse(*text);
    } catch (const std::exception& e) {
        // The suffix is appended to the full name, so "store-transactions.json" becomes
        // "store-transactions.json.damaged". Moving the file keeps its content from being
        // overwritten by the next save. The error code overload stops a failed rename from
        // throwing, so loading still returns an empty list.
        auto aside = file;
        aside += ".damaged";
        std::error_code ignored;
        std::filesystem::rename(file, aside, ignored);
        log("In-app store: the transaction record " + file.string() + " is damaged (" + e.what() +
            "); it was set aside as " + aside.string());
        return {};
    }
}

bool StoreJournal::save(const std::filesystem::path& file, const TransactionList& transactions) {
    if (writeFileAtomically(file, serialize(transactions))) return true;
    log("In-app store: could not write the transaction record " + file.string());
    return false;
}

} // namespace platform
