/*
 * Keeps keys in a map by lower-cased path, so lookups ignore letter case while each key keeps the
 * spelling it was first created with. createKey adds every ancestor, deleteTree removes a key with
 * all paths under it, and the refuse sets, also matched without regard to case, make creating,
 * writing or reading fail.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "platform/error.h"
#include "platform/registry.h"

namespace vz {
namespace {

std::string folded(std::string key) {
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool contains(const std::set<std::string>& keys, const std::string& key) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& k) { return folded(k) == folded(key); });
}

}  // namespace

struct MemoryRegistry::Store {
    struct Key {
        std::string name;  // as first written
        std::optional<std::string> value;
    };
    std::map<std::string, Key> keys;  // by folded path
};

MemoryRegistry::MemoryRegistry() : store_(std::make_unique<Store>()) {}
MemoryRegistry::~MemoryRegistry() = default;

bool MemoryRegistry::createKey(const std::string& key) {
    if (keyExists(key))
        return true;
    // Checked after existence, so a refused key that already exists still opens.
    if (contains(refuseCreate, key))
        return false;
    std::size_t at = 0;
    do {
        // For "A\B\C" the search from at + 1 finds 1, then 3, then npos, adding "A", "A\B" and
        // "A\B\C"; try_emplace leaves existing parents and their first spelling untouched.
        at = key.find('\\', at + 1);
        std::string part = key.substr(0, at);
        store_->keys.try_emplace(folded(part), Store::Key{part, std::nullopt});
    } while (at != std::string::npos);
    return true;
}

bool MemoryRegistry::keyExists(const std::string& key) {
    return store_->keys.count(folded(key)) != 0;
}

std::string MemoryRegistry::readDefault(const std::string& key) {
    if (contains(binaryValue, key))
        throw Error("Invalid data type for ''");
    auto found = store_->keys.find(folded(key));
    if (found == store_->keys.end() || !found->second.value)
        return "";
    return *found->second.value;
}

void MemoryRegistry::writeDefault(const std::string& key, const std::string& value) {
    auto found = store_->keys.find(folded(key));
    if (found == store_->keys.end() || contains(refuseWrite, key))
        throw Error(registryWriteError());
    found->second.value = value;
}

bool MemoryRegistry::deleteTree(const std::string& key) {
    std::string root = folded(key);
    if (!store_->keys.count(root))
        return false;
    std::erase_if(store_->keys, [&](const auto& entry) {
        // The separator in the prefix keeps deleting "ab" from also removing a sibling "abc".
        return entry.first == root || entry.first.rfind(root + "\\", 0) == 0;
    });
    return true;
}

}  // namespace vz
