// Object pool round trips: taking N copies of a template (a root with one child and a pool
// callback) out of a warm pool and returning them all, as content does with effects or list
// items in one frame. Argument: N. Time per round of N copies; items per second counts copies.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "framework/core/IPoolCallback.h"
#include "framework/core/ObjectPool.h"
#include "framework/core/ObjectPoolHelper.h"
#include "framework/core/PoolManager.h"

namespace {

// A callback that only counts, like a small effect resetting itself.
class Resetting : public engine::CopyableComponent<Resetting>, public IPoolCallback {
public:
    int uses = 0;
    void OnCreateFromPool() override { ++uses; }
    void OnReturnToPool() override {}
    void OnPop() override {}
    void OnPush() override {}
};

void BM_PoolRoundTrip(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    engine::HeadlessRunner runner;
    InternalSingleton::EngineSingleton<PoolManager>::Reset();
    engine::SceneObject* spark = engine::SceneObject::Create("Spark");
    engine::SceneObject::Create("Glow", spark->transform());
    spark->AddComponent<Resetting>();
    ObjectPool* pool = PoolManager::Instance()->PoolForObject(spark);
    runner.Step();
    std::vector<engine::SceneObject*> out;
    out.reserve(static_cast<size_t>(copies));
    auto round = [&] {
        for (int i = 0; i < copies; ++i) out.push_back(pool->Pop());
        for (engine::SceneObject* copy : out) ObjectPoolHelper::ReturnToPool(copy);
        out.clear();
    };
    round();   // makes the copies
    for (auto _ : state) {
        round();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * copies);
}

}  // namespace

BENCHMARK(BM_PoolRoundTrip)->Arg(100)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
