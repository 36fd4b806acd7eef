/*
 * Drives a World through Load, Frame and direct calls on its scene, and checks which component
 * hooks run, in what order, and when lookups and references see a change. Recorder components
 * append hook names to a journal owned by the test, which is compared with an exact list, so a
 * missing, extra or misplaced hook fails. Small helper components act from inside the Update pass,
 * where spawning, destroying and waking have their own timing. Tests often clear the journal after
 * Load, since Load itself already runs Awake, OnEnable and Start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/rotation.h"
#include "tests/engine/scene/journal.h"

namespace engine {
namespace {

using testing::EarlyRecorder;
using ::testing::ElementsAre;
using testing::Journal;
using testing::Only;
using testing::Recorder;

// About 0.0167 s, shorter than the 0.02 s fixed step that the expectations below imply. The first
// such frame of a world therefore runs no FixedUpdate, and the second, at 0.0333 s in total, runs
// one. Changing this value moves the FixedUpdate entries in several tests.
constexpr float kFrame = 1.0f / 60.0f;

// Supplies world options whose log sink drops every message, so the tests print no engine log.
struct Quiet {
  WorldOptions options() {
    WorldOptions o;
    o.logSink = [](Log::Level, std::string_view) {};
    return o;
  }
};

TEST(Lifecycle, LoadRunsEveryAwakeThenEveryEnableThenEveryStartByPriority) {
  World world(Quiet().options());
  Journal journal;
  // Hooks are held back until the callback returns, then run as whole phases over all the new
  // components. Start is part of Load here: it is in the journal before the first Frame.
  world.scene().Load([&](Scene& scene) {
    scene.CreateObject("A").AddComponent<Recorder>(journal, "a");
    GameObject& b = scene.CreateObject("B");
    b.AddComponent<Recorder>(journal, "b1");
    b.AddComponent<EarlyRecorder>(journal, "b2");
    scene.CreateObject("C", &b.transform()).AddComponent<EarlyRecorder>(journal, "c");
    EXPECT_TRUE(journal.empty()) << "no hook runs while the scene is being built";
  });
  // Within each phase the execution order decides first: b2 and c, at -100, precede a and b1.
  // Equal priorities fall back to scene order, so b2 on B comes before c on B's child. b2 runs
  // before b1 although it was added to the same object later.
  EXPECT_THAT(journal, ElementsAre("b2.Awake", "c.Awake", "a.Awake", "b1.Awake",              //
                                   "b2.OnEnable", "c.OnEnable", "a.OnEnable", "b1.OnEnable",  //
                                   "b2.Start", "c.Start", "a.Start", "b1.Start"));
  journal.clear();
  world.Frame(kFrame);
  // Only matches the dot as well, so "a.FixedUpdate" would not count as an "Update" entry.
  EXPECT_THAT(Only(journal, "Update"),
              ElementsAre("b2.Update", "c.Update", "a.Update", "b1.Update"));
}

TEST(Lifecycle, DisabledComponentAwakesButEnablesAndStartsOnlyWhenEnabled) {
  World world(Quiet().options());
  Journal journal;
  Recorder* recorder = nullptr;
  world.scene().Load([&](Scene& scene) {
    recorder = &scene.CreateObject("A").AddComponent<Recorder>(journal, "a");
    // Disabled while the scene is still being built, so no hook has run yet. Awake depends on the
    // object being active and still comes; OnEnable and Start depend on the component being
    // enabled and do not.
    recorder->SetEnabled(false);
  });
  world.Frame(kFrame);
  EXPECT_THAT(journal, ElementsAre("a.Awake"));
  // OnEnable runs inside this call, but Start waits for the next frame.
  recorder->SetEnabled(true);
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  // With the earlier frame this makes about 0.0367 s, enough for exactly one fixed step. That
  // shows Start coming before the first FixedUpdate as well as before the first Update.
  world.Frame(0.02f);
  EXPECT_THAT(journal,
              ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update"));
}

TEST(Lifecycle, FirstActivationAwakesAndEnablesBeforeReturningAndStartsBeforeFirstUpdate) {
  World world(Quiet().options());
  Journal journal;
  GameObject* parent = nullptr;
  world.scene().Load([&](Scene& scene) {
    parent = &scene.CreateObject("Parent");
    // The child is made under a parent that is already inactive, so it is inactive through the
    // hierarchy. Unlike a disabled component on an active object, it does not even get Awake.
    parent->SetActive(false);
    scene.CreateObject("Child", &parent->transform()).AddComponent<Recorder>(journal, "child");
  });
  world.Frame(kFrame);
  EXPECT_TRUE(journal.empty());

  parent->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable"));
  world.Frame(0.02f);
  EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable", "child.Start",
                                   "child.FixedUpdate", "child.Update"));

  journal.clear();
  // The second round trip shows that only the enable hooks repeat; no frame is needed for either
  // of them.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("child.OnDisable", "child.OnEnable"))
      << "Awake and Start run once in a component's life";
}

TEST(Lifecycle, InstantiateCopiesATemplateAndActivatesTheCopyOnly) {
  World world(Quiet().options());
  Journal journal;
  GameObject& box = world.scene().CreateTemplate("Box");
  box.SetTag("Box");
  box.transform().SetLocalScale({2, 2, 2});
  box.AddComponent<Recorder>(journal, "box");
  // Parenting to a template's transform makes the lid part of the template, so it gets no hooks
  // either, even though CreateObject is the call used for live objects.
  world.scene().CreateObject("Lid", &box.transform()).AddComponent<EarlyRecorder>(journal, "lid");
  world.Frame(kFrame);
  EXPECT_TRUE(journal.empty()) << "templates never get hooks";

  // The copy's Awake and OnEnable run before this returns, phase by phase over the whole copied
  // tree. The lid goes first because of its priority, although it is the child. The copied
  // recorders keep the journal and name of their originals, which is why the entries read "lid"
  // and "box".
  GameObject& copy = world.scene().Instantiate(box, {1, 2, 3}, Euler({0, 90, 0}));
  EXPECT_THAT(journal, ElementsAre("lid.Awake", "box.Awake", "lid.OnEnable", "box.OnEnable"));
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_EQ(copy.tag(), "Box");
  EXPECT_EQ(copy.transform().localScale(), glm::vec3(2, 2, 2));
  // Compared with a tolerance, as the position may pass through floating-point transforms; the
  // scale above is expected back exactly.
  EXPECT_NEAR(glm::distance(copy.transform().position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  ASSERT_NE(copy.transform().Find("Lid"), nullptr);
  // The template carries the same tag, so this also shows that tag lookups pass over templates.
  EXPECT_EQ(world.scene().FindWithTag("Box"), &copy);
  EXPECT_EQ(world.scene().objectCount(), 2u) << "the copy and its child; templates do not count";

  journal.clear();
  world.Frame(kFrame);
  // This is the world's second short frame, so one fixed step falls due. Start, FixedUpdate and
  // Update each finish for both components before the next phase begins.
  EXPECT_THAT(journal, ElementsAre("lid.Start", "box.Start", "lid.FixedUpdate", "box.FixedUpdate",
                                   "lid.Update", "box.Update"));
}

/// Makes a copy of a template in its first Update.
class Spawner : public Component {
 public:
  explicit Spawner(const GameObject* original) : original_(original) {}
  void Update() override {
    // The flag limits this to one copy; without it each frame would add another and the journal
    // would grow.
    if (!spawned_) world().scene().Instantiate(*original_);
    spawned_ = true;
  }

 private:
  // Not owned: the template has to outlive the spawner's first Update.
  const GameObject* original_;
  bool spawned_ = false;
};

TEST(Lifecycle, ObjectMadeDuringUpdateStartsAtTheNextFrame) {
  World world(Quiet().options());
  Journal journal;
  GameObject& piece = world.scene().CreateTemplate("Piece");
  piece.AddComponent<Recorder>(journal, "piece");
  world.scene().Load([&](Scene& scene) { scene.CreateObject("S").AddComponent<Spawner>(&piece); });
  world.Frame(kFrame);
  // Instantiate ran Awake and OnEnable at once, in the middle of the pass, but the new component
  // does not join the pass already under way. Start, and with it the first Update, waits for the
  // next frame.
  EXPECT_THAT(journal, ElementsAre("piece.Awake", "piece.OnEnable"));
  world.Frame(kFrame);
  EXPECT_THAT(journal, ElementsAre("piece.Awake", "piece.OnEnable", "piece.Start",
                                   "piece.FixedUpdate", "piece.Update"));
}

/// Destroys an object in its Update, and checks it is still there for the rest of the frame.
class Destroyer : public Component {
 public:
  Destroyer(GameObject* victim, float delay) : victim_(victim), delay_(delay) {}
  void Update() override {
    if (!victim_) return;
    world().scene().Destroy(*victim_, delay_);
    // Cleared so that the destroy is asked once. With a delay this fixes the due time at the first
    // Update plus the delay.
    victim_ = nullptr;
  }

 private:
  // A Ref turns false once its object is destroyed, so it can be tested where a raw pointer would
  // dangle.
  Ref<GameObject> victim_;
  float delay_;
};

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
  World world(Quiet().options());
  Journal journal;
  GameObject* victim = nullptr;
  GameObject* child = nullptr;
  Recorder* childRecorder = nullptr;
  world.scene().Load([&](Scene& scene) {
    victim = &scene.CreateObject("Victim");
    child = &scene.CreateObject("Child", &victim->transform());
    childRecorder = &child->AddComponent<Recorder>(journal, "child");
    // Placed between the victim and "Late" in scene order, so one updating component comes before
    // the request and one after it.
    scene.CreateObject("D").AddComponent<Destroyer>(victim, 0.0f);
    scene.CreateObject("Late").AddComponent<Recorder>(journal, "late");
  });
  // Taken before the frame because the raw pointers must not be used after the objects are gone.
  // They cover the victim, its child and a component on that child, to show that destruction
  // reaches the whole tree.
  Ref<GameObject> victimRef = victim;
  Ref<GameObject> childRef = child;
  Ref<Recorder> recorderRef = childRecorder;
  journal.clear();

  world.Frame(kFrame);
  // The child updates, the destroyer asks, "late" still takes its turn, and only then does the
  // child's OnDisable come, at the end of the frame.
  EXPECT_THAT(journal, ElementsAre("child.Update", "late.Update", "child.OnDisable"))
      << "the destroyed object still updates in its last frame, then is disabled";
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(world.scene().Find("Victim"), nullptr);
  // The destroyer's object and "Late" remain; the victim and its child are no longer counted.
  EXPECT_EQ(world.scene().objectCount(), 2u);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  World world(Quiet().options());
  GameObject* victim = nullptr;
  world.scene().Load([&](Scene& scene) {
    victim = &scene.CreateObject("Victim");
    scene.CreateObject("D").AddComponent<Destroyer>(victim, 0.5f);
  });
  Ref<GameObject> victimRef = victim;
  world.Frame(0.1f);  // destroy asked at t = 0.1: due at t = 0.6
  for (int i = 0; i < 4; ++i) world.Frame(0.1f);
  EXPECT_TRUE(victimRef) << "t = 0.5";
  world.Frame(0.1f);
  EXPECT_FALSE(victimRef) << "t = 0.6";
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  World world(Quiet().options());
  Journal journal;
  GameObject* object = nullptr;
  world.scene().Load([&](Scene& scene) {
    object = &scene.CreateObject("A");
    object->AddComponent<Recorder>(journal, "a");
  });
  // Asked between frames, yet still deferred: the component can be found until the next frame
  // ends.
  world.scene().Destroy(*object->GetComponent<Recorder>());
  EXPECT_NE(object->GetComponent<Recorder>(), nullptr) << "until the end of the frame";
  world.Frame(kFrame);
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(Only(journal, "OnDisable").size(), 1u);
  // The object pointer is still good after the component is gone. A further frame must leave the
  // journal empty, which shows that the component has also left the update passes.
  journal.clear();
  world.Frame(kFrame);
  EXPECT_TRUE(journal.empty());
}

/// Counts its fixed steps and updates.
class Counter : public Component {
 public:
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { ++updates; }
  int fixedSteps = 0;
  int updates = 0;
};

TEST(Lifecycle, InactiveObjectsAndDisabledComponentsGetNoFrameHooks) {
  World world(Quiet().options());
  Counter* onInactive = nullptr;
  Counter* disabled = nullptr;
  Counter* live = nullptr;
  world.scene().Load([&](Scene& scene) {
    GameObject& parent = scene.CreateObject("P");
    onInactive = &scene.CreateObject("Child", &parent.transform()).AddComponent<Counter>();
    // The parent is switched off after the child has its component, but still inside Load, so no
    // hook has run for it.
    parent.SetActive(false);
    disabled = &scene.CreateObject("D").AddComponent<Counter>();
    disabled->SetEnabled(false);
    live = &scene.CreateObject("L").AddComponent<Counter>();
  });
  // Ten frames of exactly one fixed step each, so the live counter should reach 10 in both counts.
  for (int i = 0; i < 10; ++i) world.Frame(0.02f);
  EXPECT_EQ(onInactive->updates + onInactive->fixedSteps, 0);
  EXPECT_EQ(disabled->updates + disabled->fixedSteps, 0);
  EXPECT_EQ(live->updates, 10);
  EXPECT_EQ(live->fixedSteps, 10);
}

/// Notes each of its updates in the journal under its name.
class UpdateNoter : public Component {
 public:
  UpdateNoter(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}
  // Only Update is noted, so fixed steps and the start-up hooks add nothing and a frame's journal
  // is just the list of components updated.
  void Update() override { journal_->push_back(name_ + ".Update"); }

 private:
  Journal* journal_;
  std::string name_;
};

/// Leaves the Update pass after each update; `Wake` brings it back.
class Sleeper : public UpdateNoter {
 public:
  using UpdateNoter::UpdateNoter;
  // Notes the update before leaving, so each wake yields exactly one entry and the component then
  // sleeps again.
  void Update() override {
    UpdateNoter::Update();
    PauseUpdate();
  }
  // Lets the waker and the test bring the component back from outside.
  void Wake() { ResumeUpdate(); }
};

/// Stays in the pass and wakes the sleepers it is given, once.
class Waker : public UpdateNoter {
 public:
  using UpdateNoter::UpdateNoter;
  void Update() override {
    UpdateNoter::Update();
    for (Sleeper* sleeper : toWake) sleeper->Wake();
    // Emptied after use, so a later frame does not wake the same sleepers again.
    toWake.clear();
  }
  std::vector<Sleeper*> toWake;
};

TEST(Lifecycle, AComponentOffTheUpdatePassCostsNothingAndComesBackInItsPlace) {
  World world(Quiet().options());
  Journal journal;
  Sleeper* first = nullptr;
  Waker* middle = nullptr;
  Sleeper* last = nullptr;
  world.scene().Load([&](Scene& scene) {
    first = &scene.CreateObject("A").AddComponent<Sleeper>(journal, "first");
    middle = &scene.CreateObject("B").AddComponent<Waker>(journal, "middle");
    last = &scene.CreateObject("C").AddComponent<Sleeper>(journal, "last");
  });
  // Returns a copy of the journal for one frame alone, as it clears the entries of earlier frames
  // and of Load first.
  auto frame = [&] {
    journal.clear();
    world.Frame(kFrame);
    return journal;
  };
  EXPECT_THAT(frame(), ElementsAre("first.Update", "middle.Update", "last.Update"));
  EXPECT_THAT(frame(), ElementsAre("middle.Update"));
  // The counter keeps running across frames, so the test compares a difference: two frames with
  // one component in the pass add 2, and the two sleepers add nothing.
  const std::uint64_t visited = world.scene().componentsVisited();  // the fixed steps have left
  EXPECT_THAT(frame(), ElementsAre("middle.Update"));
  EXPECT_THAT(frame(), ElementsAre("middle.Update"));
  EXPECT_EQ(world.scene().componentsVisited(), visited + 2) << "only the waker is visited";

  // Woken during the pass: the one whose turn is still ahead runs in it, the other next frame.
  middle->toWake = {last, first};
  EXPECT_THAT(frame(), ElementsAre("middle.Update", "last.Update"));
  // The last sleeper is absent because it paused itself again after its update in the frame
  // before.
  EXPECT_THAT(frame(), ElementsAre("first.Update", "middle.Update"));

  // Woken between frames, out of order: back in scene order, once each, however often woken.
  last->Wake();
  first->Wake();
  first->Wake();
  EXPECT_THAT(frame(), ElementsAre("first.Update", "middle.Update", "last.Update"));
  // Waking the first sleeper twice gave it one turn, not a second one left over for this frame.
  EXPECT_THAT(frame(), ElementsAre("middle.Update"));
}

// An interface that is not a Component; lookups can reach it only through a component type that
// also derives from it, such as Marked.
class Marker {
 public:
  virtual ~Marker() = default;
};
class Marked : public Component, public Marker {};

TEST(Lifecycle, LookupsSeeActiveObjectsOnly) {
  World world(Quiet().options());
  GameObject* hidden = nullptr;
  GameObject* shown = nullptr;
  GameObject* root = nullptr;
  world.scene().Load([&](Scene& scene) {
    root = &scene.CreateObject("Root");
    // Made before "Shown" with the same component and tag, so a lookup that ignored the active
    // state would return this one first and fail the test.
    hidden = &scene.CreateObject("Hidden", &root->transform());
    hidden->AddComponent<Marked>();
    hidden->SetTag("Player");
    hidden->SetActive(false);
    shown = &scene.CreateObject("Shown", &root->transform());
    shown->AddComponent<Marked>();
    shown->SetTag("Player");
  });
  EXPECT_EQ(&world.scene().FindObjectOfType<Marked>()->gameObject(), shown);
  EXPECT_NE(world.scene().FindObjectOfType<Marker>(), nullptr) << "interfaces are found too";
  EXPECT_EQ(world.scene().FindWithTag("Player"), shown);
  EXPECT_EQ(world.scene().FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(&root->GetComponentInChildren<Marked>()->gameObject(), shown);
  // Passing true lets inactive objects in, and the hidden child then wins by scene order.
  EXPECT_EQ(&root->GetComponentInChildren<Marked>(true)->gameObject(), hidden);
  EXPECT_EQ(world.scene().Find("Root/Hidden"), hidden) << "paths find inactive objects";
  // The object does hold a Marked itself; the result is null because the object is inactive.
  EXPECT_EQ(hidden->GetComponentInParent<Marked>(), nullptr);
  // The search upwards starts at the object itself, not at its parent.
  EXPECT_EQ(shown->GetComponentInParent<Marked>(), shown->GetComponent<Marked>());
}

TEST(Lifecycle, TagLookupsFollowRetagsCopiesAndDestructionInSceneOrder) {
  World world(Quiet().options());
  Scene& scene = world.scene();
  GameObject& first = scene.CreateObject("First");
  GameObject& second = scene.CreateObject("Second");
  GameObject& third = scene.CreateObject("Third");
  third.SetTag("Box");
  first.SetTag("Box");  // tagged last, still found first: scene order, not tagging order
  EXPECT_THAT(scene.FindGameObjectsWithTag("Box"), ElementsAre(&first, &third));

  // A new tag replaces the old one, so the object has to leave the "Box" results and appear under
  // "Garbage".
  first.SetTag("Garbage");
  second.SetTag("Box");
  EXPECT_THAT(scene.FindGameObjectsWithTag("Box"), ElementsAre(&second, &third));
  EXPECT_EQ(scene.FindWithTag("Garbage"), &first);

  // The copy takes the tag of its original and stands at the end of the scene order, after the
  // third object.
  GameObject& copy = scene.Instantiate(second);
  scene.Destroy(second);
  // Destroy takes effect at the end of a frame, so the original would still be listed without
  // this.
  world.Frame(kFrame);
  EXPECT_THAT(scene.FindGameObjectsWithTag("Box"), ElementsAre(&third, &copy));
  EXPECT_EQ(scene.FindGameObjectsWithTag("Untagged").size(), 0u) << "every object has a tag";
}

TEST(Lifecycle, ReparentingUnderAnInactiveObjectDisables) {
  World world(Quiet().options());
  Journal journal;
  GameObject* hiddenParent = nullptr;
  GameObject* object = nullptr;
  world.scene().Load([&](Scene& scene) {
    hiddenParent = &scene.CreateObject("Hidden");
    hiddenParent->SetActive(false);
    object = &scene.CreateObject("Object");
    object->AddComponent<Recorder>(journal, "o");
  });
  journal.clear();
  // OnDisable runs inside this call, and moving back to the root runs OnEnable the same way; no
  // frame is needed in between.
  object->transform().SetParent(&hiddenParent->transform());
  EXPECT_FALSE(object->activeInHierarchy());
  object->transform().SetParent(nullptr);
  EXPECT_THAT(journal, ElementsAre("o.OnDisable", "o.OnEnable"));
}

}  // namespace
}  // namespace engine
