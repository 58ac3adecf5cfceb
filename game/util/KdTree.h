// KdTree<T>: nearest-item search over scene components by the world positions of their objects,
// in 3-D or on the ground plane only (x and z), and at the same time a list that keeps its items
// in insertion order.
//
// The tree is built by insertion, not balanced: each new item descends from the root (strictly
// less goes left, ties go right) and hangs under the last node reached. Positions are read from
// the scene every time they are needed and never cached, so items that move leave the tree's
// shape stale until UpdatePositions() rebuilds it (insertion order is kept).
//
// FindClosest walks the tree breadth-first from the root: a node's near child always joins the
// queue, its far child only while the splitting plane is nearer than the best distance found so
// far. Among equally near items the one visited first wins. The queue is one array reused by every
// search (grown only when the tree has), so a search allocates nothing; FindClose also returns
// the visited items in visit order. Two running averages (over about the last hundred searches)
// tell how many nodes a search visits and how deep the answer lies.
//
// Positions must be finite. A search whose distances are all not-a-number finds nothing and
// returns nullptr; it still counts towards AverageSearchLength but leaves AverageSearchDeep alone.
#pragma once

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace starlap {

// Where an item is: its object's world position, read afresh on every use.
template <class T>
struct KdPositionOf {
    glm::vec3 operator()(const T* item) const {
        const engine::Transform& t = item->gameObject().transform();
        return t.parent() ? t.position() : t.localPosition;  // a root object's local position is its world one
    }
};

template <class T, class PositionOf = KdPositionOf<T>>
class KdTree {
public:
    struct KdNode {
        T* component = nullptr;
        KdNode* left = nullptr;
        KdNode* right = nullptr;
        int axis = 0;  // the split axis of `level` (0 x, 1 y, 2 z), kept so a visit needs no division
        int level = 0;
        KdNode* next = nullptr;
        KdNode* _oldRef = nullptr;
    };
    using Match = std::function<bool(const T*)>;

    explicit KdTree(bool just2D = false, PositionOf positionOf = {}) : _just2D(just2D), position_(positionOf) {}
    ~KdTree() = default;  // the node blocks go with the tree
    KdTree(const KdTree&) = delete;
    KdTree& operator=(const KdTree&) = delete;
    KdTree(KdTree&& o) noexcept { MoveFrom(o); }
    KdTree& operator=(KdTree&& o) noexcept {
        if (this != &o) MoveFrom(o);
        return *this;
    }

    int Count() const { return _count; }
    bool IsReadOnly() const { return false; }
    bool just2D() const { return _just2D; }
    float AverageSearchLength() const { return averageSearchLength_; }
    float AverageSearchDeep() const { return averageSearchDeep_; }

    // The item at insertion index `key`.
    T* operator[](int key) const {
        if (key < 0 || key >= _count) throw std::out_of_range("KdTree index " + std::to_string(key) + " outside 0.." + std::to_string(_count - 1));
        KdNode* n = _root;
        for (int i = 0; i < key; ++i) n = n->next;
        return n->component;
    }

    void Add(T* item) {
        KdNode* node = NewNode();
        node->component = item;
        _add(node);
    }
    void AddAll(const std::vector<T*>& items) {
        for (T* item : items) Add(item);
    }

    T* Find(const Match& match) const {
        for (KdNode* n = _root; n; n = n->next) {
            if (match(n->component)) return n->component;
        }
        return nullptr;
    }
    KdTree FindAll(const Match& match) const {
        KdTree found(_just2D, position_);
        for (KdNode* n = _root; n; n = n->next) {
            if (match(n->component)) found.Add(n->component);
        }
        return found;
    }
    int CountAll(const Match& match) const {
        int c = 0;
        for (KdNode* n = _root; n; n = n->next) c += match(n->component) ? 1 : 0;
        return c;
    }

    // Removes the item at insertion index `i` and rebuilds the rest in their order.
    void RemoveAt(int i) {
        if (i < 0 || i >= _count) throw std::out_of_range("KdTree index " + std::to_string(i) + " outside 0.." + std::to_string(_count - 1));
        int k = 0;
        RebuildWithout([&](KdNode*) { return k++ == i; });
    }
    void RemoveAll(const Match& match) {
        RebuildWithout([&](KdNode* n) { return match(n->component); });
    }

    // Forgets every item. The search queue stays allocated for the next searches.
    void Clear() {
        DeleteNodes();
    }

    // Rebuilds the tree from the items' current positions, in insertion order.
    void UpdatePositions() {
        for (KdNode* n = _root; n; n = n->next) n->_oldRef = n->next;
        KdNode* first = _root;
        Unlink();
        for (KdNode* n = first; n;) {
            KdNode* after = n->_oldRef;
            _add(n);
            n = after;
        }
    }
    // Rebuilds at most `rate` times a second of the current scene's time.
    void UpdatePositions(float rate) {
        const float now = engine::Time::timeSinceLevelLoad();
        if (now - _LastUpdate < 1.0f / rate) return;
        _LastUpdate = now;
        UpdatePositions();
    }

    std::vector<T*> ToList() const {
        std::vector<T*> out;
        out.reserve(static_cast<std::size_t>(_count));
        for (KdNode* n = _root; n; n = n->next) out.push_back(n->component);
        return out;
    }

    // Insertion-order iteration.
    class Iterator {
    public:
        explicit Iterator(KdNode* n) : n_(n) {}
        T* operator*() const { return n_->component; }
        Iterator& operator++() {
            n_ = n_->next;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return n_ != o.n_; }

    private:
        KdNode* n_;
    };
    Iterator begin() const { return Iterator(_root); }
    Iterator end() const { return Iterator(nullptr); }

    T* FindClosest(const glm::vec3& position) { return _findClosest(position, nullptr); }
    // Every item the nearest-item search visited, in visit order (the root's item first).
    std::vector<T*> FindClose(const glm::vec3& position) {
        std::vector<T*> visited;
        _findClosest(position, &visited);
        return visited;
    }

    // The squared distance the search compares (plane mode ignores y).
    float _distance(const glm::vec3& a, const glm::vec3& b) const {
        if (_just2D) return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
        return (a.z - b.z) * (a.z - b.z) + ((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    }
    int AxisOf(int level) const {
        if (_just2D) return level % 2 == 0 ? 0 : 2;
        return level % 3;
    }
    float _getSplitValue(int level, const glm::vec3& position) const { return position[AxisOf(level)]; }
    float _getSplitValue(const KdNode* node) const { return position_(node->component)[node->axis]; }

    // The tree's shape, for tests that check where an item hangs.
    const KdNode* root() const { return _root; }

private:
    void _add(KdNode* node) {
        ++_count;
        node->left = nullptr;
        node->right = nullptr;
        node->level = 0;
        node->axis = 0;
        const glm::vec3 pos = position_(node->component);
        KdNode* parent = _findParent(pos);
        if (_last) _last->next = node;
        _last = node;
        node->next = nullptr;
        if (!parent) {
            _root = node;
            return;
        }
        node->level = parent->level + 1;
        node->axis = AxisOf(node->level);
        if (pos[parent->axis] < _getSplitValue(parent)) {
            parent->left = node;
        } else {
            parent->right = node;
        }
    }

    KdNode* _findParent(const glm::vec3& position) const {
        KdNode* parent = nullptr;
        KdNode* n = _root;
        while (n) {
            parent = n;
            n = position[n->axis] < _getSplitValue(n) ? n->left : n->right;
        }
        return parent;
    }

    T* _findClosest(const glm::vec3& position, std::vector<T*>* traversed) {
        if (!_root) return nullptr;
        // Two spare slots let a visit write both children before it knows whether they count.
        const std::size_t need = static_cast<std::size_t>(_count) + 2;
        if (_open.size() < need) _open.assign(need, nullptr);
        // The queue is read only up to the fill index, so entries left over from the last search
        // need no clearing: each node enters at most once, so `_count` slots always suffice.
        KdNode** open = _open.data();
        std::size_t fill = 0;
        open[fill++] = _root;
        KdNode* best = nullptr;
        float bestDistance = 3.4028235e38f;
        std::size_t j = 0;
        // Written without branches on the data: which child is near, whether a node is better and
        // whether the far side is kept are each a coin toss the processor cannot predict.
        for (; j < fill; ++j) {
            KdNode* node = open[j];
            const glm::vec3 nodePos = position_(node->component);
            if (traversed) traversed->push_back(node->component);
            const float d = _distance(position, nodePos);
            const bool better = d < bestDistance;
            best = better ? node : best;
            bestDistance = better ? d : bestDistance;
            const float s = nodePos[node->axis];
            const float v = position[node->axis];
            const bool below = v < s;
            KdNode* near = below ? node->left : node->right;
            KdNode* far = below ? node->right : node->left;
            open[fill] = near;
            fill += near != nullptr;
            open[fill] = far;
            fill += (far != nullptr) & ((s - v) * (s - v) < bestDistance);
        }
        averageSearchLength_ = (averageSearchLength_ * 99.0f + static_cast<float>(j)) / 100.0f;
        if (!best) return nullptr;
        averageSearchDeep_ = (averageSearchDeep_ * 99.0f + static_cast<float>(best->level)) / 100.0f;
        return best->component;
    }

    template <class Drop>
    void RebuildWithout(Drop drop) {
        std::vector<KdNode*> keep;
        keep.reserve(static_cast<std::size_t>(_count));
        for (KdNode* n = _root; n;) {
            KdNode* after = n->next;
            if (drop(n)) {
                FreeNode(n);
            } else {
                keep.push_back(n);
            }
            n = after;
        }
        Unlink();
        for (KdNode* n : keep) {
            n->next = nullptr;
            n->_oldRef = nullptr;
            _add(n);
        }
    }

    void Unlink() {
        _root = nullptr;
        _last = nullptr;
        _count = 0;
    }
    void DeleteNodes() {
        for (KdNode* n = _root; n;) {
            KdNode* after = n->next;
            FreeNode(n);
            n = after;
        }
        Unlink();
    }
    // Nodes come from blocks of kBlock, in insertion order, so a tree's nodes sit close together;
    // freed nodes are reused first.
    static constexpr std::size_t kBlock = 256;
    KdNode* NewNode() {
        if (free_) {
            KdNode* n = free_;
            free_ = n->next;
            *n = KdNode{};
            return n;
        }
        if (blocks_.empty() || blockUsed_ == kBlock) {
            blocks_.push_back(std::make_unique<KdNode[]>(kBlock));
            blockUsed_ = 0;
        }
        return &blocks_.back()[blockUsed_++];
    }
    void FreeNode(KdNode* n) {
        n->next = free_;
        free_ = n;
    }
    void MoveFrom(KdTree& o) {
        _root = o._root;
        _last = o._last;
        _count = o._count;
        _just2D = o._just2D;
        _LastUpdate = o._LastUpdate;
        _open = std::move(o._open);
        averageSearchLength_ = o.averageSearchLength_;
        averageSearchDeep_ = o.averageSearchDeep_;
        position_ = o.position_;
        blocks_ = std::move(o.blocks_);
        blockUsed_ = o.blockUsed_;
        free_ = o.free_;
        o.free_ = nullptr;
        o.blockUsed_ = 0;
        o.Unlink();
    }

    KdNode* _root = nullptr;
    KdNode* _last = nullptr;
    int _count = 0;
    bool _just2D = false;
    float _LastUpdate = -1.0f;
    std::vector<KdNode*> _open;
    float averageSearchLength_ = 0.0f;
    float averageSearchDeep_ = 0.0f;
    PositionOf position_;
    std::vector<std::unique_ptr<KdNode[]>> blocks_;
    std::size_t blockUsed_ = 0;
    KdNode* free_ = nullptr;
};

}  // namespace starlap
