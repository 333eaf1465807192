#pragma once
// A bounded map from byte-string keys to values that keeps the most recently used ones: finding
// a key makes it the most recent, and adding to a full map first drops the least recent.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

template <typename Value>
class RecentlyUsed {
  public:
    explicit RecentlyUsed(size_t capacity) : m_capacity(capacity > 0 ? capacity : 1) {}

    Value* Find(const std::string& key) {
        const auto found = m_index.find(key);
        if (found == m_index.end()) return nullptr;
        m_order.splice(m_order.begin(), m_order, found->second);
        return &found->second->second;
    }

    // A fresh value under key, which must not be in the map.
    Value& Add(const std::string& key) {
        if (m_index.size() >= m_capacity) {
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
        m_order.emplace_front(key, Value());
        m_index[key] = m_order.begin();
        return m_order.front().second;
    }

    size_t Size() const { return m_index.size(); }
    void Clear() {
        m_index.clear();
        m_order.clear();
    }

  private:
    using Order = std::list<std::pair<std::string, Value>>;
    size_t m_capacity;
    Order m_order;  // most recently used first
    std::unordered_map<std::string, typename Order::iterator> m_index;
};
