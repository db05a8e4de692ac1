/*
 * Owns the scenes, objects and components and drives the behaviour callbacks. Attach registers a
 * behaviour and activates it, which leads through Awake and OnEnable to a queued Start;
 * RunPendingStarts delivers that, and from then on the update passes include the behaviour while
 * it is enabled. Work that would disturb a running walk is put off: registrations until the pass
 * ends, activations until the outermost batch ends, Destroy until ProcessDestroys. Callbacks may
 * switch or destroy objects themselves, so the activation and start code walks Refs and checks the
 * state again before each step.
 */
#include "host/object/World.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "host/base/Log.h"
#include "host/base/ReportException.h"
#include "host/base/ScratchLists.h"

namespace Host {

namespace {
World* g_current = nullptr;

Vector3 SafeDivide(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f};
}

// Runs `fn` on `top` and every descendant, on a reused stack (per nesting level: `fn` may walk
// again), so that a warm walk allocates nothing.
template <typename Fn>
void ForEachInSubtree(GameObject* top, Fn&& fn) {
    thread_local ScratchLists<GameObject*> stackLists;
    ScratchLists<GameObject*>::Lease stack(stackLists);
    stack->push_back(top);
    while (!stack->empty()) {
        GameObject* g = stack->back();
        stack->pop_back();
        fn(g);
        // Siblings are visited last to first, since the stack pops from the back. The callers only
        // set a scene, for which the order does not matter.
        for (Transform* child : g->transform()->children()) stack->push_back(child->gameObject());
    }
}

// Pre-order list of `top` and every descendant.
std::vector<GameObject*> Subtree(GameObject* top) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack{top};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        const auto& kids = g->transform()->children();
        // Pushed in reverse so that the first child is popped first: a top with children a
        // (holding x) and b gives top, a, x, b.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return out;
}

std::vector<Ref<Behaviour>> BehavioursOf(GameObject* g) {
    std::vector<Ref<Behaviour>> out;
    for (auto& c : g->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
    return out;
}
}  // namespace

World* World::Current() { return g_current; }
void World::SetCurrent(World* world) { g_current = world; }

World::World() {
    keptScene_ = new Scene("DontDestroyOnLoad", -1, nextSceneHandle_++);
    // scenes_ owns the kept scene. keptScene_ is a plain pointer that SetActiveScene, FindScene,
    // Scenes and UnloadScene compare against to leave it out.
    scenes_.emplace_back(keptScene_);
    activeScene_ = CreateScene("Untitled");
}

World::~World() {
    // Done before the members go away, because OnDestroy callbacks can still call into this world.
    DestroyAll();
    if (g_current == this) g_current = nullptr;
}

// --- ordering --------------------------------------------------------------------------------

void World::SetExecutionOrder(std::type_index type, int order) {
    HOST_MAIN_THREAD_ONLY("World::SetExecutionOrder");
    // Attach reads this table once per behaviour, so behaviours attached earlier keep the order
    // they have.
    executionOrders_[type] = order;
}

bool World::RunsBefore(const Behaviour* a, const Behaviour* b) {
    // The lower order runs first and equal orders fall back to attach order: order -5 runs before
    // order 0, and of two with order 0, sequence 3 runs before sequence 7. Each attach takes a new
    // sequence number, so two attached behaviours do not tie.
    if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
    return a->sequence_ < b->sequence_;
}

// Dead handles go first because RunsBefore dereferences both sides. After the sort a behaviour
// queued twice sits next to itself, so unique can drop the repeat.
std::vector<Ref<Behaviour>> World::InRunOrder(std::vector<Ref<Behaviour>> list) {
    std::erase_if(list, [](const Ref<Behaviour>& r) { return !r; });
    std::sort(list.begin(), list.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        return RunsBefore(a.Get(), b.Get());
    });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

void World::Register(Behaviour* b) {
    if (b->registered_) return;
    b->registered_ = true;
    // Inserting during a pass would shift the slots RunPass is indexing, so that a behaviour could
    // run twice. The newcomer waits in pendingRegister_ instead, with registered_ already set so
    // that a second call does not queue it again.
    if (inPass_) {
        pendingRegister_.push_back(b);
        return;
    }
    auto it = std::upper_bound(behaviours_.begin(), behaviours_.end(), b, RunsBefore);
    behaviours_.insert(it, b);
}

void World::Unregister(Behaviour* b) {
    if (!b->registered_) return;
    b->registered_ = false;
    std::erase(pendingRegister_, b);
    auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
    if (it == behaviours_.end()) return;
    // Erasing would shift the slots after this one and make the running pass skip a behaviour. The
    // slot is blanked instead, and FlushPassChanges removes it.
    if (inPass_) {
        *it = nullptr;
        needsCompact_ = true;
    } else {
        behaviours_.erase(it);
    }
}

void World::FlushPassChanges() {
    // Nulls must be gone before anything is inserted, because the binary search in Register
    // dereferences the entries it compares.
    if (needsCompact_) {
        std::erase(behaviours_, nullptr);
        needsCompact_ = false;
    }
    auto pending = std::move(pendingRegister_);
    pendingRegister_.clear();
    for (Behaviour* b : pending) {
        // Register returns at once while the flag is set. Clearing it lets the behaviour through
        // to its sorted place.
        b->registered_ = false;
        Register(b);
    }
}

template <typename Fn>
void World::Invoke(Behaviour* b, const char* method, Fn&& fn) {
    // Reporting the exception here lets the caller go on with the next behaviour, and lets RunPass
    // reach the line that resets inPass_.
    try {
        fn();
    } catch (...) {
        Detail::ReportException(std::current_exception(),
                                "(in " + b->TypeName() + "." + method + " on \"" + b->gameObject()->name() + "\")");
    }
}

template <typename Fn>
void World::RunPass(Fn&& fn) {
    inPass_ = true;
    const std::size_t n = behaviours_.size();
    // While inPass_ is set, Register and Unregister leave the size of the list alone, so the
    // indexes hold. Skipped are slots blanked on the way, behaviours whose Start has not been
    // delivered and those that are disabled.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enableDelivered_) fn(b);
    }
    inPass_ = false;
    FlushPassChanges();
}

// --- objects ---------------------------------------------------------------------------------

std::vector<Transform*>& World::RootsOf(Scene* scene) { return scene->roots_; }

const std::vector<Transform*>& World::RootTransforms(Scene* scene) const {
    HOST_MAIN_THREAD_ONLY("World::RootTransforms");
    return scene->roots_;
}

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    HOST_MAIN_THREAD_ONLY("World::CreateGameObject");
    // activeScene_ is null once the last ordinary scene has been unloaded; CreateScene then makes
    // the new scene the active one.
    if (!scene) scene = activeScene_ ? activeScene_ : CreateScene("Untitled");
    std::unique_ptr<GameObject> go(new GameObject(*this, std::move(name), scene));
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    order_.push_back(raw);
    StructureChanged();
    scene->roots_.push_back(raw->transform());
    return raw;
}

Component* World::Attach(GameObject* go, std::unique_ptr<Component> c, std::optional<int> executionOrder) {
    HOST_MAIN_THREAD_ONLY("World::Attach");
    Component* raw = c.get();
    go->components_.push_back(std::move(c));
    StructureChanged();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        // An order set through SetExecutionOrder beats the one passed in, and 0 is used when there
        // is neither. The lookup is by exact dynamic type, so an order set for a base class does
        // not reach its subclasses.
        auto it = executionOrders_.find(std::type_index(typeid(*b)));
        b->executionOrder_ = it != executionOrders_.end() ? it->second : executionOrder.value_or(0);
        b->sequence_ = nextSequence_++;
        Register(b);
        // Under an inactive object the behaviour is registered but gets no Awake yet;
        // HierarchyActivityChanged activates it when the object comes on.
        if (go->activeInHierarchy() && !go->destroying_) Activate(b);
    }
    return raw;
}

// Callers check first that the object is active. Awake runs once, at the first activation, even
// for a disabled behaviour; OnEnable also needs enabled_.
void World::Activate(Behaviour* b) {
    if (batchDepth_ > 0) {
        pendingActivation_.emplace_back(b);
        return;
    }
    GameObject* go = b->gameObject();
    if (!b->awoken_) {
        b->awoken_ = true;
        Invoke(b, "Awake", [b] { b->Awake(); });
        if (b->IsDestroyed() || b->destroying_ || go->destroying_) return;
    }
    // Read again because Awake may have switched the behaviour or its object off. If Awake enabled
    // the behaviour, SetEnabled has already delivered OnEnable, and enableDelivered_ stops a
    // second one here.
    if (b->enabled_ && go->activeInHierarchy()) DeliverEnable(b);
}

void World::DeliverEnable(Behaviour* b) {
    if (b->enableDelivered_) return;
    // Set before the callback so that an OnEnable that disables its own behaviour still gets the
    // matching OnDisable. RunPendingStarts then passes over the queued Start, and the next
    // OnEnable queues it again.
    b->enableDelivered_ = true;
    Invoke(b, "OnEnable", [b] { b->OnEnable(); });
    QueueStart(b);
}

void World::DeliverDisable(Behaviour* b) {
    if (!b->enableDelivered_) return;
    b->enableDelivered_ = false;
    Invoke(b, "OnDisable", [b] { b->OnDisable(); });
}

void World::QueueStart(Behaviour* b) {
    if (b->started_ || b->startQueued_) return;
    b->startQueued_ = true;
    startQueue_.emplace_back(b);
}

void World::BeginBatch() {
    HOST_MAIN_THREAD_ONLY("World::BeginBatch");
    ++batchDepth_;
}

void World::EndBatch() {
    HOST_MAIN_THREAD_ONLY("World::EndBatch");
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Moved out first because an Awake below may open a batch of its own and fill the list again.
    // Activation follows run order, not attach order: behaviours attached with orders 10, 0, 5
    // activate as 0, 5, 10.
    auto pending = std::move(pendingActivation_);
    pendingActivation_.clear();
    for (auto& r : InRunOrder(std::move(pending))) {
        Behaviour* b = r.Get();
        if (b && b->gameObject()->activeInHierarchy() && !b->gameObject()->destroying_) Activate(b);
    }
}

void World::SetEnabled(Behaviour* b, bool value) {
    HOST_MAIN_THREAD_ONLY("World::SetEnabled");
    if (b->enabled_ == value) return;
    b->enabled_ = value;
    GameObject* go = b->gameObject();
    // Before Awake or under an inactive object only the flag is stored; Activate reads it later.
    if (!b->awoken_ || !go->activeInHierarchy() || go->destroying_) return;
    if (value)
        DeliverEnable(b);
    else
        DeliverDisable(b);
}

void World::SetActive(GameObject* go, bool value) {
    HOST_MAIN_THREAD_ONLY("World::SetActive");
    if (go->activeSelf_ == value) return;
    const bool was = go->activeInHierarchy();
    go->activeSelf_ = value;
    const bool now = go->activeInHierarchy();
    // Under an inactive ancestor the object's own flag changes but its activity does not, so no
    // callback runs.
    if (was != now && !go->destroying_) HierarchyActivityChanged(go, now);
}

void World::HierarchyActivityChanged(GameObject* top, bool nowActive) {
    // Reused lists (per nesting level: OnEnable and OnDisable may switch objects again), so that
    // switching objects on and off allocates nothing once warm.
    thread_local ScratchLists<Ref<GameObject>> flippedLists;
    thread_local ScratchLists<GameObject*> stackLists;
    thread_local ScratchLists<Ref<Behaviour>> behaviourLists;
    // The objects whose activity flips: `top` and the descendants whose own flag is set.
    ScratchLists<Ref<GameObject>>::Lease flipped(flippedLists);
    {
        ScratchLists<GameObject*>::Lease stack(stackLists);
        stack->push_back(top);
        while (!stack->empty()) {
            GameObject* g = stack->back();
            stack->pop_back();
            flipped->emplace_back(g);
            // A child whose own flag is off stays inactive whatever its ancestors do, so its whole
            // subtree is left out.
            const auto& kids = g->transform()->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                if ((*it)->gameObject()->activeSelf_) stack->push_back((*it)->gameObject());
        }
    }
    for (auto& ref : *flipped) {
        GameObject* g = ref.Get();
        // A callback on an earlier object may have destroyed this one or switched it back. In the
        // second case the nested call has dealt with it, and going on would deliver callbacks for
        // a state that no longer holds.
        if (!g || g->destroying_ || g->activeInHierarchy() != nowActive) continue;
        ScratchLists<Ref<Behaviour>>::Lease behaviours(behaviourLists);
        for (auto& c : g->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours->emplace_back(b);
        for (auto& br : *behaviours) {
            Behaviour* b = br.Get();
            if (!b || b->destroying_ || g->activeInHierarchy() != nowActive) continue;
            if (nowActive)
                Activate(b);
            else
                DeliverDisable(b);
        }
        // Listeners hear of the object only after its behaviours have had OnDisable. The handle is
        // read again because one of those callbacks may have destroyed it.
        if (!nowActive && ref.Get()) ObjectDeactivated.Raise(g);
    }
}

void World::Reparent(Transform* t, Transform* newParent, bool stays) {
    HOST_MAIN_THREAD_ONLY("World::Reparent");
    if (newParent == t->parent_) return;
    // IsChildOf counts the transform itself, so this also refuses to make it its own parent.
    if (newParent && newParent->IsChildOf(t)) {
        Log::Error("Cannot make \"" + t->gameObject()->name() + "\" a child of its own descendant");
        return;
    }
    GameObject* go = t->gameObject();
    // The world placement has to be read while the old parent is still linked, since the relink
    // below changes what these calls return.
    const Vector3 wp = t->position();
    const Quaternion wr = t->rotation();
    const Vector3 ws = t->lossyScale();
    const bool was = go->activeInHierarchy();

    Transform* const oldParent = t->parent_;
    auto& oldList = t->parent_ ? t->parent_->children_ : go->scene_->roots_;
    std::erase(oldList, t);
    t->parent_ = newParent;
    t->hasChanged_ = true;
    if (newParent) {
        newParent->children_.push_back(t);
        // A subtree shares one scene, so everything that moves takes over the scene of the new
        // parent. A transform that becomes a root stays in the scene it was in.
        Scene* s = newParent->gameObject()->scene_;
        ForEachInSubtree(go, [s](GameObject* g) { g->scene_ = s; });
    } else {
        go->scene_->roots_.push_back(t);
    }
    // The setters convert the saved world values through the new parent. The scale is divided axis
    // by axis: world scale 6 under a parent of world scale 2 is stored as 3, and an axis on which
    // the parent has 0 is stored as 0.
    if (stays) {
        t->SetPosition(wp);
        t->SetRotation(wr);
        t->localScale_ = newParent ? SafeDivide(ws, newParent->lossyScale()) : ws;
    }
    // Moving under an inactive parent, or out from under one, flips the activity just as SetActive
    // does.
    const bool now = go->activeInHierarchy();
    if (was != now && !go->destroying_) HierarchyActivityChanged(go, now);
    // A reused list per nesting level (a handler may reparent again), so that moving pooled objects
    // about allocates nothing once warm.
    thread_local ScratchLists<Behaviour*> behaviourLists;
    for (Transform* parent : {oldParent, newParent}) {
        if (!parent || !parent->gameObject()->activeInHierarchy() || parent->gameObject()->destroying_) continue;
        ScratchLists<Behaviour*>::Lease behaviours(behaviourLists);
        parent->gameObject()->GetComponents(*behaviours);
        for (Behaviour* b : *behaviours)
            if (b->enabled()) b->OnTransformChildrenChanged();
    }
}

void World::MoveSibling(Transform* t, int index) {
    HOST_MAIN_THREAD_ONLY("World::MoveSibling");
    auto& list = t->parent_ ? t->parent_->children_ : t->gameObject()->scene_->roots_;
    // Taken out before the clamp, so the index counts the other siblings: moving a to 2 in a, b, c
    // leaves b, c and then gives b, c, a.
    std::erase(list, t);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, t);
}

Transform* World::ReplaceTransform(GameObject* go, std::unique_ptr<Transform> replacement) {
    HOST_MAIN_THREAD_ONLY("World::ReplaceTransform");
    Transform* old = go->transform_;
    // A replacement of the same type, or a plain Transform, is not used: it is freed on return and
    // the current transform stays.
    if (typeid(*old) == typeid(*replacement) || typeid(*replacement) == typeid(Transform)) return old;
    Transform* t = replacement.get();
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = std::move(old->children_);
    old->children_.clear();
    // Parent links are raw pointers, so they must leave the old transform before it is deleted
    // below.
    for (Transform* child : t->children_) child->parent_ = t;
    auto& siblings = t->parent_ ? t->parent_->children_ : go->scene_->roots_;
    // Overwriting the entry in place keeps the object's sibling index.
    std::replace(siblings.begin(), siblings.end(), old, t);
    go->transform_ = t;

    ComponentDestroying.Raise(old);
    auto slot = std::find_if(go->components_.begin(), go->components_.end(),
                             [old](const std::unique_ptr<Component>& c) { return c.get() == old; });
    // Handles to the old transform read none from here on. The reset then deletes it and puts the
    // new one in the same slot, so the order of the components does not change.
    old->MarkDestroyed();
    slot->reset(replacement.release());
    StructureChanged();
    return t;
}

void World::DontDestroyOnLoad(Object* obj) {
    HOST_MAIN_THREAD_ONLY("World::DontDestroyOnLoad");
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go || !IsAlive(go)) return;
    // Scenes hold whole trees, so keeping a child also keeps its root and everything else under
    // that root.
    Transform* root = go->transform()->root();
    GameObject* rootGo = root->gameObject();
    if (rootGo->scene_ == keptScene_) return;
    std::erase(rootGo->scene_->roots_, root);
    keptScene_->roots_.push_back(root);
    ForEachInSubtree(rootGo, [this](GameObject* g) { g->scene_ = keptScene_; });
}

// --- destruction -----------------------------------------------------------------------------

void World::Destroy(Object* obj, float delaySeconds) {
    HOST_MAIN_THREAD_ONLY("World::Destroy");
    if (!IsAlive(obj)) return;
    // A delay of zero or less ignores the clock and falls due at the next ProcessDestroys. A
    // positive one counts from now_, the time last passed there: 2 seconds asked for at 10.0 fall
    // due at 12.0.
    destroyQueue_.push_back({Ref<Object>(obj), now_ + std::max(0.0f, delaySeconds), delaySeconds > 0.0f});
}

void World::DestroyImmediate(Object* obj) {
    HOST_MAIN_THREAD_ONLY("World::DestroyImmediate");
    if (!IsAlive(obj)) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c) == c->gameObject()->transform()) {
            Log::Error("Destroying the transform of \"" + c->gameObject()->name() +
                       "\" is not allowed; destroy the object instead");
            return;
        }
        DestroyComponentNow(c);
    } else {
        // An object that is neither a GameObject nor a Component is only marked here, not deleted.
        obj->MarkDestroyed();
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    // Set before any callback, so that a destroy of the same component from OnDisable or OnDestroy
    // returns at once.
    c->destroying_ = true;
    GameObject* go = c->gameObject();
    ComponentDestroying.Raise(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        DeliverDisable(b);
        if (b->awoken_) Invoke(b, "OnDestroy", [b] { b->OnDestroy(); });
        Unregister(b);
    }
    auto& list = go->components_;
    // Looked up only now, because the callbacks above may have added or removed components and so
    // moved the slot.
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    // Ownership leaves the list first, so the component is no longer listed while its destructor
    // runs.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    StructureChanged();
    owned.reset();
}

void World::DestroyObjectNow(GameObject* top) {
    if (top->destroying_) return;
    const auto first = Subtree(top);
    // The whole subtree is marked before the first callback. A nested destroy of one of these
    // objects then returns at once, and a behaviour attached to one of them is not activated.
    for (GameObject* g : first) g->destroying_ = true;

    for (GameObject* g : first) {
        for (auto& br : BehavioursOf(g)) {
            Behaviour* b = br.Get();
            if (!b) continue;
            b->destroying_ = true;
        }
        // Walked by index, with the size read each time, because a callback may attach components
        // and make the vector reallocate.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroying_ = true;
            ComponentDestroying.Raise(c);
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                DeliverDisable(b);
                if (b->awoken_) Invoke(b, "OnDestroy", [b] { b->OnDestroy(); });
            }
        }
    }

    // Callbacks may have moved objects; what is still under `top` goes with it.
    auto& oldList = top->transform_->parent_ ? top->transform_->parent_->children_ : top->scene_->roots_;
    std::erase(oldList, top->transform_);
    top->transform_->parent_ = nullptr;
    const auto dying = Subtree(top);
    const std::unordered_set<GameObject*> dyingSet(dying.begin(), dying.end());

    for (GameObject* g : dying) {
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Unregister(b);
        // Every dying object is marked before the first one is freed, so handles between them read
        // none while the destructors run.
        g->MarkDestroyed();
    }
    std::erase_if(order_, [&](GameObject* g) { return dyingSet.count(g) != 0; });
    StructureChanged();
    std::vector<std::unique_ptr<GameObject>> owned;
    owned.reserve(dying.size());
    for (auto& p : objects_)
        if (dyingSet.count(p.get())) owned.push_back(std::move(p));
    std::erase(objects_, nullptr);
    // Children first.
    std::reverse(owned.begin(), owned.end());
    owned.clear();
}

void World::ProcessDestroys(double now) {
    HOST_MAIN_THREAD_ONLY("World::ProcessDestroys");
    now_ = now;
    // The due ones go to a reused list (per nesting level: a destroy's callbacks may destroy
    // again); the later ones stay in the queue, in their order, so a frame allocates nothing.
    thread_local ScratchLists<PendingDestroy> dueLists;
    // Callbacks may queue more destroys, which the next round takes up. The limit stops callbacks
    // that keep queuing from holding the frame; what is left waits for the next call.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        ScratchLists<PendingDestroy>::Lease due(dueLists);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
            PendingDestroy& p = destroyQueue_[i];
            // Later entries slide down over the gaps. At now 3.0, the queue A (no delay), B (due
            // 5.0), C (due 2.0) puts A and C in the due list and moves B to index 0, so kept is 1
            // and the tail is erased. The 1e-9 absorbs rounding in the added times.
            if (!p.delayed || p.due <= now + 1e-9)
                due->push_back(std::move(p));
            else {
                if (kept != i) destroyQueue_[kept] = std::move(p);
                ++kept;
            }
        }
        destroyQueue_.erase(destroyQueue_.begin() + static_cast<std::ptrdiff_t>(kept), destroyQueue_.end());
        if (due->empty()) break;
        // A target may already have gone with an earlier entry, such as a child listed after its
        // parent; its handle then reads none.
        for (auto& p : *due)
            if (Object* o = p.target.Get()) DestroyImmediate(o);
    }
}

void World::DestroyAll() {
    HOST_MAIN_THREAD_ONLY("World::DestroyAll");
    for (auto& s : scenes_) {
        // DestroyObjectNow erases the root from roots_, so the loop walks a copy.
        auto roots = s->roots_;
        for (Transform* t : roots) {
            Ref<GameObject> g(t->gameObject());
            if (g) DestroyObjectNow(g.Get());
        }
    }
    destroyQueue_.clear();
    startQueue_.clear();
    pendingActivation_.clear();
}

// --- passes ----------------------------------------------------------------------------------

void World::RunPendingStarts() {
    HOST_MAIN_THREAD_ONLY("World::RunPendingStarts");
    // A Start may enable further behaviours; their Starts run in the next round of the same call,
    // for at most 16 rounds, and the rest stay queued.
    for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        const auto refs = InRunOrder(std::move(queue));
        // Cleared for the whole round before the first Start, so that a behaviour passed over
        // below can be queued again by its next OnEnable.
        for (auto& r : refs) r->startQueued_ = false;
        for (auto& r : refs) {
            Behaviour* b = r.Get();
            if (!b || b->started_ || !b->enableDelivered_ || b->destroying_) continue;
            b->started_ = true;
            Invoke(b, "Start", [b] { b->Start(); });
        }
    }
}

void World::RunFixedUpdate() {
    HOST_MAIN_THREAD_ONLY("World::RunFixedUpdate");
    RunPass([this](Behaviour* b) { Invoke(b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
}

void World::RunUpdate() {
    HOST_MAIN_THREAD_ONLY("World::RunUpdate");
    RunPass([this](Behaviour* b) { Invoke(b, "Update", [b] { b->Update(); }); });
}

void World::RunLateUpdate() {
    HOST_MAIN_THREAD_ONLY("World::RunLateUpdate");
    RunPass([this](Behaviour* b) { Invoke(b, "LateUpdate", [b] { b->LateUpdate(); }); });
}

void World::BroadcastPause(bool paused) {
    HOST_MAIN_THREAD_ONLY("World::BroadcastPause");
    // Works on a snapshot of handles, so a handler may add or destroy behaviours; those added
    // meanwhile are not called. Unlike the update passes this also reaches disabled and unstarted
    // behaviours, as long as they have had Awake.
    std::vector<Ref<Behaviour>> refs(behaviours_.begin(), behaviours_.end());
    for (auto& r : refs)
        if (Behaviour* b = r.Get(); b && b->awoken_)
            Invoke(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

void World::BroadcastFocus(bool focused) {
    HOST_MAIN_THREAD_ONLY("World::BroadcastFocus");
    std::vector<Ref<Behaviour>> refs(behaviours_.begin(), behaviours_.end());
    for (auto& r : refs)
        if (Behaviour* b = r.Get(); b && b->awoken_)
            Invoke(b, "OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
}

void World::BroadcastQuit() {
    HOST_MAIN_THREAD_ONLY("World::BroadcastQuit");
    std::vector<Ref<Behaviour>> refs(behaviours_.begin(), behaviours_.end());
    for (auto& r : refs)
        if (Behaviour* b = r.Get(); b && b->awoken_) Invoke(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
}

// --- scenes ----------------------------------------------------------------------------------

Scene* World::CreateScene(std::string name, int buildIndex) {
    HOST_MAIN_THREAD_ONLY("World::CreateScene");
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex, nextSceneHandle_++));
    Scene* s = scenes_.back().get();
    if (!activeScene_) activeScene_ = s;
    return s;
}

bool World::SetActiveScene(Scene* scene) {
    HOST_MAIN_THREAD_ONLY("World::SetActiveScene");
    if (!scene || scene == keptScene_ || !scene->loaded_) return false;
    activeScene_ = scene;
    return true;
}

Scene* World::FindScene(std::string_view name) const {
    HOST_MAIN_THREAD_ONLY("World::FindScene");
    for (auto& s : scenes_)
        if (s.get() != keptScene_ && s->name_ == name) return s.get();
    return nullptr;
}

std::vector<Scene*> World::Scenes() const {
    HOST_MAIN_THREAD_ONLY("World::Scenes");
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s.get() != keptScene_) out.push_back(s.get());
    return out;
}

void World::UnloadScene(Scene* scene) {
    HOST_MAIN_THREAD_ONLY("World::UnloadScene");
    if (!scene || scene == keptScene_) return;
    auto roots = scene->roots_;
    for (Transform* t : roots) {
        Ref<GameObject> g(t->gameObject());
        if (g) DestroyObjectNow(g.Get());
    }
    scene->loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    // The first ordinary scene left takes over. With none left activeScene_ stays null until
    // CreateScene is next called.
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        for (auto& s : scenes_)
            if (s.get() != keptScene_) {
                activeScene_ = s.get();
                break;
            }
    }
}

GameObject* World::Find(std::string_view path) const {
    HOST_MAIN_THREAD_ONLY("World::Find");
    if (path.empty()) return nullptr;
    if (path.front() == '/') {
        path.remove_prefix(1);
        // "/Canvas/Panel/Button" looks for a root named "Canvas" and hands "Panel/Button" to
        // Transform::Find. If the rest is not found under one root, the next root of that name is
        // tried, in the kept scene too.
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (auto& s : scenes_) {
            for (Transform* t : s->roots_) {
                GameObject* g = t->gameObject();
                if (g->name() != rootName || !g->activeInHierarchy()) continue;
                if (slash == std::string_view::npos) return g;
                if (Transform* found = t->Find(path.substr(slash + 1)); found && found->gameObject()->activeInHierarchy())
                    return found->gameObject();
            }
        }
        return nullptr;
    }
    // "a/b": an object named b whose parent is named a (and so on up).
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // order_ is in creation order, so the oldest active match wins.
    for (GameObject* g : order_) {
        if (g->IsDestroyed() || !g->activeInHierarchy() || g->name() != parts.back()) continue;
        const Transform* t = g->transform();
        bool match = true;
        // Checks the names upwards from the candidate: for "a/b/c" the candidate is named c, i = 1
        // needs its parent to be b and i = 0 needs that one's parent to be a. The object named a
        // need not be a root.
        for (int i = static_cast<int>(parts.size()) - 2; i >= 0; --i) {
            t = t->parent();
            if (!t || t->gameObject()->name() != parts[i]) {
                match = false;
                break;
            }
        }
        if (match) return g;
    }
    return nullptr;
}

}  // namespace Host
