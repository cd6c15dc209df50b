/*
 * Reads and edits the saved game from the command line in two stages. Define binds the arguments
 * to members, so the object has to outlive the parse; Run then asks which sub-command was parsed
 * and acts on the opened store. Exit status is 0 when done, 1 for a StoreError and 2 for a value
 * that does not fit its type.
 */
#include "app/StoreCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "host/platform/Log.h"
#include "host/platform/Store.h"
#include "host/platform/TextFormat.h"

namespace kw {
namespace {

// A key as `dump` shows it: bare when it is one word of printable ASCII without quotes or
// backslashes, else as a JSON string, so that every entry stays one line of three fields.
std::string ShownKey(const std::string& key) {
    // An empty key starts out as not bare, so it is quoted and the line keeps its first field.
    bool bare = !key.empty();
    for (char c : key) {
        // Where char is signed, bytes from 0x80 up are negative; the cast makes them fail the
        // upper bound, so UTF-8 keys get quoted.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\\') bare = false;
    }
    return bare ? key : QuoteJson(key);
}

}  // namespace

void StoreCommand::Define(CLI::App& store) {
    // Exactly one sub-command per run, which lets get and set share `key_`.
    store.require_subcommand(1, 1);
    dump_ = store.add_subcommand(
        "dump",
        "Print every key, its type and value, one line each: KEY TYPE VALUE. Strings, and "
        "keys that are not one word of plain ASCII, are JSON-quoted");
    get_ = store.add_subcommand("get", "Print one key's value (absent if it has none)");
    get_->add_option("KEY", key_, "The key")->required();
    set_ = store.add_subcommand("set", "Write one key");
    set_->add_option("KEY", key_, "The key")->required();
    set_->add_option("TYPE", type_, "int, float or string")
        ->required()
        ->check(CLI::IsMember({"int", "float", "string"}));
    set_->add_option("VALUE", value_, "The value")->required();
    clear_ = store.add_subcommand("clear", "Delete every key (a full reset of the saved game)");
}

int StoreCommand::Run(const std::filesystem::path& storeFile) const {
    try {
        Store store = Store::Open(storeFile);
        if (dump_->parsed()) {
            for (const StoreEntry& e : store.Entries()) {
                std::cout << ShownKey(e.key) << ' ' << StoreTypeName(StoreTypeOf(e.value)) << ' '
                          << FormatStoreValue(e.value) << '\n';
            }
        } else if (get_->parsed()) {
            // A missing key is not an error here: the status is still 0, and the printed text
            // tells the difference.
            std::cout << FormatStoreValue(store.Get(key_)) << '\n';
        } else if (set_->parsed()) {
            if (type_ == "int") {
                int32_t v;
                // The text is parsed before the write, so a rejected value leaves the stored entry
                // as it was.
                if (!ParseInt(value_, v)) {
                    log::Error("store set: \"" + value_ + "\" is not a 32-bit integer");
                    return 2;
                }
                store.SetInt(key_, v);
            } else if (type_ == "float") {
                float v;
                if (!ParseFloat(value_, v)) {
                    log::Error("store set: \"" + value_ + "\" is not a number");
                    return 2;
                }
                store.SetFloat(key_, v);
            } else {
                store.SetString(key_, value_);
            }
        } else if (clear_->parsed()) {
            store.DeleteAll();
        }
    } catch (const StoreError& e) {
        log::Error(e.what());
        return 1;
    }
    return 0;
}

}  // namespace kw
