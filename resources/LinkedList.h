#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>

namespace NsLib::ResMgr {

template <class T>
class LinkedList;

// A node that can be kept by its holder while detached and linked again later, so steady
// moving between lists allocates nothing. A linked node is kept alive by its list.
template <class T>
class LinkedListNode : public std::enable_shared_from_this<LinkedListNode<T>> {
public:
    LinkedListNode() = default;
    explicit LinkedListNode(T value) : Value(std::move(value)) {}
    LinkedListNode(const LinkedListNode&) = delete;
    LinkedListNode& operator=(const LinkedListNode&) = delete;

    LinkedList<T>* List() const { return m_list; }
    LinkedListNode* Next() const { return m_next; }
    LinkedListNode* Previous() const { return m_prev; }

    T Value{};

private:
    friend class LinkedList<T>;
    LinkedList<T>* m_list = nullptr;
    LinkedListNode* m_prev = nullptr;
    LinkedListNode* m_next = nullptr;
    std::shared_ptr<LinkedListNode> m_hold;
};

template <class T>
class LinkedList {
public:
    using Node = LinkedListNode<T>;

    LinkedList() = default;
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;
    ~LinkedList() { Clear(); }

    Node* First() const { return m_first; }
    Node* Last() const { return m_last; }
    int Count() const { return m_count; }

    // Appends a detached node.
    void AddLast(const std::shared_ptr<Node>& node) {
        assert(node && node->m_list == nullptr);
        node->m_hold = node;
        node->m_list = this;
        node->m_prev = m_last;
        node->m_next = nullptr;
        if (m_last) {
            m_last->m_next = node.get();
        } else {
            m_first = node.get();
        }
        m_last = node.get();
        ++m_count;
    }

    std::shared_ptr<Node> AddLast(T value) {
        auto node = std::make_shared<Node>(std::move(value));
        AddLast(node);
        return node;
    }

    // Unlinks a node of this list; it lives on while its holder keeps it.
    void Remove(Node& node) {
        assert(node.m_list == this);
        (node.m_prev ? node.m_prev->m_next : m_first) = node.m_next;
        (node.m_next ? node.m_next->m_prev : m_last) = node.m_prev;
        node.m_prev = nullptr;
        node.m_next = nullptr;
        node.m_list = nullptr;
        --m_count;
        std::shared_ptr<Node> hold = std::move(node.m_hold);
    }

    void Clear() {
        while (m_first) {
            Remove(*m_first);
        }
    }

private:
    Node* m_first = nullptr;
    Node* m_last = nullptr;
    int m_count = 0;
};

}  // namespace NsLib::ResMgr
