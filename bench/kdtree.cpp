// Nearest-item queries on the game's k-d tree against nanoflann, on the same random points and
// the same queries, over 1,000 and 100,000 items, in 3-D and on the ground plane.
//
//   kd/components  the tree as the game uses it: items are components, positions read from
//                  their objects' transforms on every visit
//   kd/points      the same tree and search over a plain array of points (what the search
//                  itself costs, without the scene reads)
//   kd/dfs         the same tree searched depth-first, near side first, pruning when a node is
//                  taken rather than when it is queued (not the game's answer order: it shows
//                  what the breadth-first rule costs on this tree shape)
//   nanoflann      a balanced tree with leaves of 10 points, depth-first with a distance bound
//   clearQueue     what clearing a queue of one entry per item would add to every search
//
// Each benchmark reports the nodes a search visits (visited/query) and the allocations made
// while searching (allocs/query, counted by a replaced operator new; 0 is the promise). After
// the runs the ratio of each tree to nanoflann is printed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/util/KdTree.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kQueries = 1024;
constexpr float kExtent = 500.0f;  // items and queries in a cube (square) of this half-size

class Item : public engine::Component {};

struct PointAt {
    const std::vector<glm::vec3>* points = nullptr;
    glm::vec3 operator()(const int* i) const { return (*points)[static_cast<std::size_t>(*i)]; }
};

struct Cloud {
    std::vector<glm::vec3> pts;
    bool plane = false;
    std::size_t kdtree_get_point_count() const { return pts.size(); }
    float kdtree_get_pt(std::size_t i, std::size_t dim) const {
        if (plane) return dim == 0 ? pts[i].x : pts[i].z;
        return pts[i][static_cast<int>(dim)];
    }
    template <class BBox>
    bool kdtree_get_bbox(BBox&) const { return false; }
};
using Flann3 = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3>;
using Flann2 = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 2>;

// One set of items and queries per size, shared by every benchmark of that size.
struct World {
    engine::Runtime rt;
    std::vector<glm::vec3> points;
    std::vector<int> ids;
    std::vector<Item*> items;
    std::vector<glm::vec3> queries;

    explicit World(int n) {
        std::mt19937 rng(1234u + static_cast<unsigned>(n));
        std::uniform_real_distribution<float> u(-kExtent, kExtent);
        for (int i = 0; i < n; ++i) {
            points.push_back({u(rng), u(rng), u(rng)});
            ids.push_back(i);
            auto* go = engine::GameObject::Create("item");
            go->transform().localPosition = points.back();
            items.push_back(&go->AddComponent<Item>());
        }
        for (int i = 0; i < kQueries; ++i) queries.push_back({u(rng), u(rng), u(rng)});
    }
    static World& Of(int n) {
        static std::map<int, std::unique_ptr<World>> worlds;
        auto& w = worlds[n];
        if (!w) w = std::make_unique<World>(n);
        return *w;
    }
};

template <class Tree, class Answer>
void RunSearches(benchmark::State& state, Tree& tree, Answer answer) {
    World& w = World::Of(static_cast<int>(state.range(0)));
    std::size_t q = 0;
    const long allocBefore = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(answer(tree, w.queries[q]));
        q = (q + 1) % w.queries.size();
    }
    state.counters["allocs/query"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - allocBefore) / static_cast<double>(state.iterations()));
}

template <class Tree>
void VisitedCounter(benchmark::State& state, Tree& tree) {
    World& w = World::Of(static_cast<int>(state.range(0)));
    double visited = 0;
    for (const auto& q : w.queries) visited += static_cast<double>(tree.FindClose(q).size());
    state.counters["visited/query"] = visited / static_cast<double>(w.queries.size());
}

void KdComponents(benchmark::State& state, bool plane) {
    World& w = World::Of(static_cast<int>(state.range(0)));
    starlap::KdTree<Item> tree(plane);
    tree.AddAll(w.items);
    tree.FindClosest({0, 0, 0});  // the queue is made by the first search
    RunSearches(state, tree, [](auto& t, const glm::vec3& p) { return t.FindClosest(p); });
    VisitedCounter(state, tree);
}

void KdPoints(benchmark::State& state, bool plane) {
    World& w = World::Of(static_cast<int>(state.range(0)));
    starlap::KdTree<int, PointAt> tree(plane, PointAt{&w.points});
    for (int& id : w.ids) tree.Add(&id);
    tree.FindClosest({0, 0, 0});
    RunSearches(state, tree, [](auto& t, const glm::vec3& p) { return t.FindClosest(p); });
    VisitedCounter(state, tree);
}

// Depth-first nearest search over the game tree's nodes, with the bound checked on the way down.
template <class Tree>
struct DepthFirst {
    using Node = typename Tree::KdNode;
    const Tree* tree = nullptr;
    const std::vector<glm::vec3>* points = nullptr;
    long visits = 0;
    const Node* best = nullptr;
    float bestD = 0;
    void Visit(const Node* n, const glm::vec3& q) {
        ++visits;
        const glm::vec3 p = (*points)[static_cast<std::size_t>(*n->component)];
        const float d = tree->_distance(q, p);
        if (d < bestD) bestD = d, best = n;
        const float diff = q[n->axis] - p[n->axis];
        const Node* near = diff < 0 ? n->left : n->right;
        const Node* far = diff < 0 ? n->right : n->left;
        if (near) Visit(near, q);
        if (far && diff * diff < bestD) Visit(far, q);
    }
    const int* Find(const glm::vec3& q) {
        best = nullptr;
        bestD = 3.4028235e38f;
        if (tree->root()) Visit(tree->root(), q);
        return best ? best->component : nullptr;
    }
};

void KdDepthFirst(benchmark::State& state, bool plane) {
    World& w = World::Of(static_cast<int>(state.range(0)));
    using Tree = starlap::KdTree<int, PointAt>;
    Tree tree(plane, PointAt{&w.points});
    for (int& id : w.ids) tree.Add(&id);
    DepthFirst<Tree> dfs{&tree, &w.points};
    RunSearches(state, dfs, [](DepthFirst<Tree>& d, const glm::vec3& p) { return d.Find(p); });
    dfs.visits = 0;
    for (const auto& q : w.queries) dfs.Find(q);
    state.counters["visited/query"] = static_cast<double>(dfs.visits) / static_cast<double>(w.queries.size());
}

template <class Flann, int Dims>
void Nanoflann(benchmark::State& state, bool plane) {
    World& w = World::Of(static_cast<int>(state.range(0)));
    Cloud cloud{w.points, plane};
    Flann index(Dims, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    index.buildIndex();
    const nanoflann::SearchParams params;
    RunSearches(state, index, [&](Flann& f, const glm::vec3& p) {
        const float q3[3] = {p.x, p.y, p.z};
        const float q2[2] = {p.x, p.z};
        std::size_t idx = 0;
        float dist = 0;
        nanoflann::KNNResultSet<float> result(1);
        result.init(&idx, &dist);
        f.findNeighbors(result, plane ? q2 : q3, params);
        return idx;
    });
}

void ClearQueue(benchmark::State& state) {
    std::vector<void*> queue(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::fill(queue.begin(), queue.end(), nullptr);
        benchmark::DoNotOptimize(queue.data());
        benchmark::ClobberMemory();
    }
}

void Register() {
    for (bool plane : {false, true}) {
        const std::string mode = plane ? "plane" : "3d";
        benchmark::RegisterBenchmark(("kd/components/" + mode).c_str(), KdComponents, plane)->Arg(1000)->Arg(100000);
        benchmark::RegisterBenchmark(("kd/points/" + mode).c_str(), KdPoints, plane)->Arg(1000)->Arg(100000);
        benchmark::RegisterBenchmark(("kd/dfs/" + mode).c_str(), KdDepthFirst, plane)->Arg(1000)->Arg(100000);
        if (plane) {
            benchmark::RegisterBenchmark(("nanoflann/" + mode).c_str(), Nanoflann<Flann2, 2>, plane)->Arg(1000)->Arg(100000);
        } else {
            benchmark::RegisterBenchmark(("nanoflann/" + mode).c_str(), Nanoflann<Flann3, 3>, plane)->Arg(1000)->Arg(100000);
        }
    }
    benchmark::RegisterBenchmark("clearQueue", ClearQueue)->Arg(1000)->Arg(100000);
}

// Keeps each run's time (the median when repeated) to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            if (aggregate && r.aggregate_name != "median") continue;
            std::string name = r.run_name.function_name + "/" + r.run_name.args;
            if (!aggregate && seenAggregate_.count(name)) continue;
            if (aggregate) seenAggregate_[name] = true;
            times_[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        std::printf("\nper-query time relative to nanoflann (median when repeated):\n");
        for (const char* mode : {"3d", "plane"}) {
            for (const char* n : {"1000", "100000"}) {
                const auto flann = times_.find(std::string("nanoflann/") + mode + "/" + n);
                if (flann == times_.end()) continue;
                for (const char* kind : {"components", "points", "dfs"}) {
                    const auto ours = times_.find(std::string("kd/") + kind + "/" + mode + "/" + n);
                    if (ours == times_.end()) continue;
                    std::printf("  %-5s n=%-6s kd/%-10s %8.1f ns  nanoflann %8.1f ns  ratio %.2f\n", mode, n, kind,
                                ours->second, flann->second, ours->second / flann->second);
                }
            }
        }
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> seenAggregate_;
};

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
