// The Bullet kit's step reports. After a step the manifolds that hold
// points are grouped by actor pair (a compound's children merged into
// their actor) and by trigger-shape pair, and compared with the pairs of
// the step before: a new pair starts touching or enters, a pair that is
// gone ends touching or leaves, a lasting trigger pair stays, and every
// touching pair touches. The actor groups' pair flags and the trigger
// shapes' flags choose what is reported.

#include <algorithm>

#include "Runtime/Dynamics/BulletKit.h"

namespace
{
// The shape of one side of a manifold point: a compound's child by its index.
KitShape* PointShape(const btCollisionObject& object, int childIndex)
{
    if (object.getUserIndex() == kBulletTriggerObject)
        return static_cast<KitShape*>(object.getUserPointer());
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->isCompound())
    {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
            return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<KitShape*>(shape->getUserPointer());
}

KitShape* FirstShape(const KitActor* actor)
{
    return actor && !actor->shapes.empty() ? actor->shapes.front().get() : nullptr;
}

using ActorKey = std::pair<const KitActor*, const KitActor*>;
using ShapeKey = std::pair<const KitShape*, const KitShape*>;

ActorKey KeyOf(const KitActor* a, const KitActor* b)
{
    return a < b ? ActorKey(a, b) : ActorKey(b, a);
}

template <class Key>
bool Holds(const std::vector<Key>& sorted, const Key& key)
{
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

void ReportTriggers(KitScene& scene)
{
    std::vector<ShapeKey>& now = scene.reportScratch.overlaps;
    std::vector<ShapeKey>& before = scene.reportScratch.overlapsBefore;
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    before.swap(scene.triggerOverlaps);
    scene.triggerOverlaps = now;
    if (KitStepReports* reports = scene.reports)
    {
        auto report = [reports](const ShapeKey& key, int status) {
            if (key.first->desc.flags & static_cast<uint32_t>(status))
                reports->OnTrigger(const_cast<KitShape*>(key.first), const_cast<KitShape*>(key.second), status);
        };
        for (const ShapeKey& key : now)
            report(key, Holds(before, key) ? kKitTriggerStay : kKitTriggerEnter);
        for (const ShapeKey& key : before)
        {
            if (!Holds(now, key))
                report(key, kKitTriggerLeave);
        }
    }
}
} // namespace

// The grouping is done on flat lists reused from step to step: a map entry,
// a set node and a point vector a touching pair on every step made the
// reports an eighth of a step of 200 settling boxes with nobody listening.
void ReportStep(KitScene& scene)
{
    KitScene::ReportScratch& scratch = scene.reportScratch;
    scratch.groups.clear();
    scratch.points.clear();
    scratch.overlaps.clear();
    btDispatcher& dispatcher = *scene.world->getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const int count = manifold.getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject& object0 = *manifold.getBody0();
        const btCollisionObject& object1 = *manifold.getBody1();
        const bool trigger0 = object0.getUserIndex() == kBulletTriggerObject;
        const bool trigger1 = object1.getUserIndex() == kBulletTriggerObject;
        if (trigger0 || trigger1)
        {
            if (trigger0 && trigger1)
                continue;
            for (int p = 0; p < count; ++p)
            {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getDistance() > 0.0f)
                    continue;
                KitShape* shape0 = PointShape(object0, point.m_index0);
                KitShape* shape1 = PointShape(object1, point.m_index1);
                if (shape0 && shape1)
                    scratch.overlaps.push_back(trigger0 ? ShapeKey(shape0, shape1) : ShapeKey(shape1, shape0));
            }
            continue;
        }
        auto* actor0 = static_cast<KitActor*>(object0.getUserPointer());
        auto* actor1 = static_cast<KitActor*>(object1.getUserPointer());
        if (actor0 && actor1)
            scratch.groups.push_back({KeyOf(actor0, actor1), i});
    }
    ReportTriggers(scene);

    // Pairs in key order, a pair's manifolds in the dispatcher's order; the
    // first of them decides which actor is the pair's first.
    std::stable_sort(scratch.groups.begin(), scratch.groups.end(),
                     [](const KitScene::ReportScratch::Group& a, const KitScene::ReportScratch::Group& b) {
                         return a.key < b.key;
                     });
    scratch.touching.clear();
    for (const KitScene::ReportScratch::Group& group : scratch.groups)
    {
        if (scratch.touching.empty() || scratch.touching.back() != group.key)
            scratch.touching.push_back(group.key);
    }
    scratch.touchingBefore.swap(scene.touching);
    scene.touching = scratch.touching;
    const std::vector<ActorKey>& before = scratch.touchingBefore;
    KitStepReports* reports = scene.reports;
    if (!reports)
        return;
    // When no pair of groups that hold actors asks for anything, every pair
    // would be passed over, each after a read of both its actors' records,
    // cold by now: a scene whose bodies no script listens on reports nothing.
    uint32_t asked = 0;
    for (int a = 0; a < 3; ++a)
    {
        for (int b = 0; b < 3; ++b)
        {
            if (scene.actorsInGroup[a] > 0 && scene.actorsInGroup[b] > 0)
                asked |= scene.actorGroupPairFlags[a][b];
        }
    }
    if (!asked)
        return;
    for (size_t first = 0; first < scratch.groups.size();)
    {
        const ActorKey key = scratch.groups[first].key;
        const btPersistentManifold& leading = *dispatcher.getManifoldByIndexInternal(scratch.groups[first].manifold);
        KitActor* actors[2] = {static_cast<KitActor*>(leading.getBody0()->getUserPointer()),
                               static_cast<KitActor*>(leading.getBody1()->getUserPointer())};
        size_t end = first;
        while (end < scratch.groups.size() && scratch.groups[end].key == key)
            ++end;
        // A pair nobody listens to (no script on either side asks) is
        // passed over before its points are gathered: most pairs of a
        // settling pile of bodies are such pairs.
        // Whether the pair is new is asked only when someone listens for it.
        const uint32_t flags = scene.actorGroupPairFlags[actors[0]->group][actors[1]->group];
        uint32_t events = flags & kKitContactTouch;
        if ((flags & kKitContactStartTouch) && !Holds(before, key))
            events |= kKitContactStartTouch;
        if (!events)
        {
            first = end;
            continue;
        }
        scratch.points.clear();
        for (size_t group = first; group < end; ++group)
        {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(scratch.groups[group].manifold);
            const btCollisionObject& object0 = *manifold.getBody0();
            const btCollisionObject& object1 = *manifold.getBody1();
            // Bullet's normal points from object 1 towards object 0.
            const bool swapped = actors[0] != object0.getUserPointer();
            for (int p = 0; p < manifold.getNumContacts(); ++p)
            {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                KitContactPoint entryPoint;
                KitShape* shape0 = PointShape(object0, point.m_index0);
                KitShape* shape1 = PointShape(object1, point.m_index1);
                entryPoint.shape0 = swapped ? shape1 : shape0;
                entryPoint.shape1 = swapped ? shape0 : shape1;
                entryPoint.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                const Vector3f normal = FromBullet(point.m_normalWorldOnB);
                entryPoint.normal = swapped ? -normal : normal;
                scratch.points.push_back(entryPoint);
            }
        }
        first = end;
        KitContactPair report;
        report.actors[0] = actors[0];
        report.actors[1] = actors[1];
        report.shapes[0] = FirstShape(actors[0]);
        report.shapes[1] = FirstShape(actors[1]);
        report.points = scratch.points.data();
        report.pointCount = scratch.points.size();
        reports->OnContact(report, events);
    }
    for (const ActorKey& key : before)
    {
        auto* a = const_cast<KitActor*>(key.first);
        auto* b = const_cast<KitActor*>(key.second);
        if (!(scene.actorGroupPairFlags[a->group][b->group] & kKitContactEndTouch) || Holds(scratch.touching, key))
            continue;
        KitContactPair report;
        report.actors[0] = a;
        report.actors[1] = b;
        report.shapes[0] = FirstShape(a);
        report.shapes[1] = FirstShape(b);
        reports->OnContact(report, kKitContactEndTouch);
    }
}

void ForgetTouches(KitScene& scene, const KitActor* actor, const KitShape* shape)
{
    if (actor)
    {
        std::erase_if(scene.touching, [actor](const ActorKey& key) { return key.first == actor || key.second == actor; });
    }
    if (shape)
    {
        std::erase_if(scene.triggerOverlaps,
                      [shape](const ShapeKey& key) { return key.first == shape || key.second == shape; });
    }
}

void BulletPhysicsKit::SetStepReports(KitScene* scene, KitStepReports* reports)
{
    scene->reports = reports;
}
