// The Bullet kit's step reports. After a step the manifolds that hold
// points are grouped by actor pair (a compound's children merged into
// their actor) and by trigger-shape pair, and compared with the pairs of
// the step before: a new pair starts touching or enters, a pair that is
// gone ends touching or leaves, a lasting trigger pair stays, and every
// touching pair touches. The actor groups' pair flags and the trigger
// shapes' flags choose what is reported.

#include <map>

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

struct PairPoints
{
    KitActor* actors[2];
    std::vector<KitContactPoint> points;
};

using ActorKey = std::pair<const KitActor*, const KitActor*>;
using ShapeKey = std::pair<const KitShape*, const KitShape*>;

ActorKey KeyOf(const KitActor* a, const KitActor* b)
{
    return a < b ? ActorKey(a, b) : ActorKey(b, a);
}

void ReportContacts(KitScene& scene, std::map<ActorKey, PairPoints>& pairs)
{
    KitStepReports* reports = scene.reports;
    std::set<ActorKey> touching;
    for (auto& [key, pair] : pairs)
    {
        touching.insert(key);
        if (!reports)
            continue;
        const uint32_t flags = scene.actorGroupPairFlags[pair.actors[0]->group][pair.actors[1]->group];
        uint32_t events = kKitContactTouch;
        if (!scene.touching.count(key))
            events |= kKitContactStartTouch;
        events &= flags;
        if (!events)
            continue;
        KitContactPair report;
        report.actors[0] = pair.actors[0];
        report.actors[1] = pair.actors[1];
        report.shapes[0] = FirstShape(pair.actors[0]);
        report.shapes[1] = FirstShape(pair.actors[1]);
        report.points = pair.points.data();
        report.pointCount = pair.points.size();
        reports->OnContact(report, events);
    }
    for (const ActorKey& key : scene.touching)
    {
        if (touching.count(key) || !reports)
            continue;
        auto* a = const_cast<KitActor*>(key.first);
        auto* b = const_cast<KitActor*>(key.second);
        if (!(scene.actorGroupPairFlags[a->group][b->group] & kKitContactEndTouch))
            continue;
        KitContactPair report;
        report.actors[0] = a;
        report.actors[1] = b;
        report.shapes[0] = FirstShape(a);
        report.shapes[1] = FirstShape(b);
        reports->OnContact(report, kKitContactEndTouch);
    }
    scene.touching.swap(touching);
}

void ReportTriggers(KitScene& scene, const std::set<ShapeKey>& overlaps)
{
    if (KitStepReports* reports = scene.reports)
    {
        auto report = [reports](const ShapeKey& key, int status) {
            if (key.first->desc.flags & static_cast<uint32_t>(status))
                reports->OnTrigger(const_cast<KitShape*>(key.first), const_cast<KitShape*>(key.second), status);
        };
        for (const ShapeKey& key : overlaps)
            report(key, scene.triggerOverlaps.count(key) ? kKitTriggerStay : kKitTriggerEnter);
        for (const ShapeKey& key : scene.triggerOverlaps)
        {
            if (!overlaps.count(key))
                report(key, kKitTriggerLeave);
        }
    }
    scene.triggerOverlaps = overlaps;
}
} // namespace

void ReportStep(KitScene& scene)
{
    std::map<ActorKey, PairPoints> pairs;
    std::set<ShapeKey> overlaps;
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
                    overlaps.insert(trigger0 ? ShapeKey(shape0, shape1) : ShapeKey(shape1, shape0));
            }
            continue;
        }
        auto* actor0 = static_cast<KitActor*>(object0.getUserPointer());
        auto* actor1 = static_cast<KitActor*>(object1.getUserPointer());
        if (!actor0 || !actor1)
            continue;
        auto [entry, added] = pairs.try_emplace(KeyOf(actor0, actor1));
        PairPoints& pair = entry->second;
        if (added)
        {
            pair.actors[0] = actor0;
            pair.actors[1] = actor1;
        }
        // Bullet's normal points from object 1 towards object 0.
        const bool swapped = pair.actors[0] != actor0;
        for (int p = 0; p < count; ++p)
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
            pair.points.push_back(entryPoint);
        }
    }
    ReportTriggers(scene, overlaps);
    ReportContacts(scene, pairs);
}

void ForgetTouches(KitScene& scene, const KitActor* actor, const KitShape* shape)
{
    if (actor)
    {
        for (auto it = scene.touching.begin(); it != scene.touching.end();)
            it = it->first == actor || it->second == actor ? scene.touching.erase(it) : std::next(it);
    }
    if (shape)
    {
        for (auto it = scene.triggerOverlaps.begin(); it != scene.triggerOverlaps.end();)
            it = it->first == shape || it->second == shape ? scene.triggerOverlaps.erase(it) : std::next(it);
    }
}

void BulletPhysicsKit::SetStepReports(KitScene* scene, KitStepReports* reports)
{
    scene->reports = reports;
}
