#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Errors/Exceptions.h"
#include "Managers/Framework/GDPRPrivacyModule.h"
#include "Managers/Framework/ManagerModuleCache.h"
#include "Managers/Framework/ManagersBehaviour.h"
#include "Managers/Framework/ModuleManagerBase.h"
#include "Managers/Framework/MultiModuleManagerBase.h"
#include "Managers/Framework/SimpleManagerBase.h"
#include "ServiceKitTest.h"
#include "Managers/Framework/ManagerBaseTesting.h"

namespace framework_tests {

/// What the stand-ins did, in order.
std::vector<std::string> journal;

class TestModule : public Torvask::ManagerModule, public Torvask::GDPRPrivacyModule {
public:
    void SetPrivacyStatus(bool) override {}
};

class ModuleA : public TestModule {
public:
    // Delegates to the named constructor, which ModuleB also uses, so making a ModuleB journals
    // the single line "new ModuleB" and no line for its base.
    ModuleA() : ModuleA("ModuleA") {}
    // ToString gives the qualified name of the concrete class, so an inherited call on a ModuleB
    // journals "start framework_tests.ModuleB".
    void OnInitialize() override { journal.push_back("start " + ToString()); }

protected:
    explicit ModuleA(const char* name) { journal.push_back(std::string("new ") + name); }
};
class ModuleB : public ModuleA {
public:
    ModuleB() : ModuleA("ModuleB") {}
};
class FailingModule : public TestModule {
public:
    // Static so that a test can set it before the module exists; the fixture puts it back to zero.
    static inline int failuresLeft = 0;
    void OnInitialize() override {
        // Journalled before the throw, so a failed attempt shows too: with failuresLeft at 1 the
        // first start throws, the second succeeds, and both leave a line.
        journal.push_back("start FailingModule");
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("module start failed");
        }
    }
};
// Constructed directly by a test, to hand InitializeModule an object the cache does not know.
class StrayModule : public TestModule {
    void OnInitialize() override {}
};

class SingleManager : public Torvask::ModuleManagerBase<SingleManager, TestModule> {
public:
    SingleManager() { journal.push_back("new SingleManager"); }
    void OnInitialize() override { journal.push_back("start SingleManager"); }
};
class MultiManager : public Torvask::MultiModuleManagerBase<MultiManager, TestModule> {
public:
    MultiManager() { journal.push_back("new MultiManager"); }
    void OnInitialize() override { journal.push_back("start MultiManager"); }
};
class OtherMultiManager : public Torvask::MultiModuleManagerBase<OtherMultiManager, TestModule> {};
class PlainManager : public Torvask::SimpleManagerBase<PlainManager> {};

class ManagerFramework : public kit_testing::ServiceKitTest {
protected:
    // The base fixture already resets the module cache and the host registrations. The journal,
    // the failure counter and the manager instances are outside its reach, and a leftover instance
    // would break tests that expect Instance to start out null.
    ManagerFramework() {
        journal.clear();
        FailingModule::failuresLeft = 0;
        Torvask::ManagerBaseTesting::Reset<SingleManager>();
        Torvask::ManagerBaseTesting::Reset<MultiManager>();
        Torvask::ManagerBaseTesting::Reset<OtherMultiManager>();
        Torvask::ManagerBaseTesting::Reset<PlainManager>();
    }
    // Counts entries rather than testing for presence, so a double registration (2) is told apart
    // from a single one (1).
    static int Registrations(const Torvask::CallbackObject* object) {
        int count = 0;
        for (auto* registered : Torvask::ManagersBehaviour::callbackObjects()) count += registered == object;
        return count;
    }
};

TEST_F(ManagerFramework, SingleModuleStartMakesTheManagerBeforeItsModuleAndRegistersModuleFirst) {
    auto* manager = SingleManager::Initialize<ModuleA>();

    EXPECT_EQ(manager, SingleManager::Instance());
    EXPECT_EQ(journal, (std::vector<std::string>{"new SingleManager", "new ModuleA",
                                                 "start framework_tests.ModuleA", "start SingleManager"}));
    auto* module = Torvask::ManagerModuleCache::GetModule<ModuleA>();
    EXPECT_EQ(manager->GetModule<ModuleA>(), module);
    // This order is also the order of notification, so a module hears of a pause before its
    // manager does.
    EXPECT_EQ(Torvask::ManagersBehaviour::callbackObjects(),
              (std::vector<Torvask::CallbackObject*>{module, manager}));
}

TEST_F(ManagerFramework, MultiModuleStartFetchesModulesInOrderBeforeTheManager) {
    auto* manager = MultiManager::Initialize<ModuleB, ModuleA>();

    // Unlike the single-module case, the modules are constructed before the manager. Starts then
    // follow the order of the template arguments, with the manager last.
    EXPECT_EQ(journal, (std::vector<std::string>{"new ModuleB", "new ModuleA",
                                                 "new MultiManager", "start framework_tests.ModuleB",
                                                 "start framework_tests.ModuleA", "start MultiManager"}));
    auto* b = Torvask::ManagerModuleCache::GetModule<ModuleB>();
    auto* a = Torvask::ManagerModuleCache::GetModule<ModuleA>();
    EXPECT_EQ(manager->Modules(), (std::vector<TestModule*>{b, a}));
    EXPECT_EQ(Torvask::ManagersBehaviour::callbackObjects(), (std::vector<Torvask::CallbackObject*>{b, a, manager}));
}

TEST_F(ManagerFramework, ManagersNamingTheSameModuleClassShareOneModuleStartedOnce) {
    auto* first = MultiManager::Initialize<ModuleA>();
    auto* second = OtherMultiManager::Initialize<ModuleA>();

    ASSERT_EQ(first->Modules().size(), 1u);
    EXPECT_EQ(first->Modules()[0], second->Modules()[0]);
    int starts = 0;
    for (auto& line : journal) starts += line == "start framework_tests.ModuleA";
    EXPECT_EQ(starts, 1);
    // A module is registered when the cache makes it, so a second manager naming the same class
    // adds no second entry.
    EXPECT_EQ(Registrations(first->Modules()[0]), 1);
}

TEST_F(ManagerFramework, AFetchedModuleIsRegisteredButNotStarted) {
    auto* module = Torvask::ManagerModuleCache::GetModule<ModuleA>();

    EXPECT_EQ(Registrations(module), 1);
    EXPECT_EQ(journal, std::vector<std::string>{"new ModuleA"});
    EXPECT_EQ(Torvask::ManagerModuleCache::GetModule<ModuleA>(), module);
}

TEST_F(ManagerFramework, ModuleClassesAreKeyedByTheirConcreteClass) {
    // ModuleB derives from ModuleA, so a lookup by convertibility could return the same object for
    // both. The cast only brings the two pointers to one type for the comparison.
    EXPECT_NE(static_cast<ModuleA*>(Torvask::ManagerModuleCache::GetModule<ModuleB>()),
              Torvask::ManagerModuleCache::GetModule<ModuleA>());
}

TEST_F(ManagerFramework, MultiGetModuleMatchesTheExactClassOnly) {
    auto* both = MultiManager::Initialize<ModuleA, ModuleB, ModuleA>();
    EXPECT_EQ(both->GetModule<ModuleA>(), both->Modules()[0]);
    EXPECT_EQ(both->GetModule<ModuleB>(), both->Modules()[1]);

    auto* onlySubclass = OtherMultiManager::Initialize<ModuleB>();
    // A ModuleB is also a ModuleA, yet the result is null because the lookup compares the concrete
    // class.
    EXPECT_EQ(onlySubclass->GetModule<ModuleA>(), nullptr);
}

TEST_F(ManagerFramework, SingleGetModuleOfAnotherClassIsACastError) {
    auto* manager = SingleManager::Initialize<ModuleA>();
    EXPECT_THROW(manager->GetModule<ModuleB>(), std::bad_cast);
    // The single-module lookup is a cast, so a base class is accepted here, where the multi-module
    // lookup wants the exact class.
    EXPECT_EQ(manager->GetModule<TestModule>(), manager->Module());
}

TEST_F(ManagerFramework, ASecondInitializeReplacesInstanceAndKeepsTheFirstRegistered) {
    auto* first = MultiManager::Initialize<ModuleA>();
    auto* second = MultiManager::Initialize<ModuleA>();

    EXPECT_NE(first, second);
    EXPECT_EQ(MultiManager::Instance(), second);
    // The replaced manager stays in the callback list, so it goes on receiving lifecycle calls
    // next to the new one.
    EXPECT_EQ(Registrations(first), 1);
    EXPECT_EQ(Registrations(second), 1);
    int moduleStarts = 0;
    for (auto& line : journal) moduleStarts += line == "start framework_tests.ModuleA";
    EXPECT_EQ(moduleStarts, 1);
}

TEST_F(ManagerFramework, AFailedModuleStartReachesTheCallerAndRunsAgainNextTime) {
    FailingModule::failuresLeft = 1;
    EXPECT_THROW(SingleManager::Initialize<FailingModule>(), std::runtime_error);
    // The manager is published before its module starts, so the throw leaves Instance pointing to
    // a manager that was neither started nor registered.
    auto* failed = SingleManager::Instance();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(Registrations(failed), 0);

    // A start that threw is not remembered as done, so this call makes a new manager and starts
    // the module once more.
    auto* manager = SingleManager::Initialize<FailingModule>();
    EXPECT_EQ(journal, (std::vector<std::string>{"new SingleManager", "start FailingModule", "new SingleManager",
                                                 "start FailingModule", "start SingleManager"}));
    EXPECT_EQ(Registrations(manager), 1);
}

TEST_F(ManagerFramework, InitializeModuleRefusesModulesTheCacheDidNotMake) {
    StrayModule stray;
    try {
        Torvask::ManagerModuleCache::InitializeModule(&stray);
        FAIL() << "expected an error";
    } catch (const engine::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "module");
    }
    EXPECT_THROW(Torvask::ManagerModuleCache::InitializeModule(nullptr), engine::ArgumentNullException);
}

TEST_F(ManagerFramework, RerunningMultiInitializeStartsTheManagerAgainButNotItsModules) {
    // Without template arguments Initialize only reruns an existing manager, so it throws until a
    // call with modules has made one.
    EXPECT_THROW(MultiManager::Initialize(), engine::InvalidOperationException);

    auto* manager = MultiManager::Initialize<ModuleA>();
    journal.clear();
    EXPECT_EQ(MultiManager::Initialize(), manager);
    EXPECT_EQ(journal, std::vector<std::string>{"start MultiManager"});
    EXPECT_EQ(Registrations(manager), 1);
}

TEST_F(ManagerFramework, SimpleManagerStartsAndRegisters) {
    EXPECT_EQ(PlainManager::Instance(), nullptr);
    auto* manager = PlainManager::Initialize();
    EXPECT_EQ(PlainManager::Instance(), manager);
    EXPECT_EQ(Registrations(manager), 1);
    EXPECT_EQ(manager->ToString(), "framework_tests.PlainManager");
}

} // namespace framework_tests
