// ctest-labels: foundation
#include "game/core/service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

class Probe : public Service {
 public:
  // The name is copied so that the destructor can still log it.
  explicit Probe(const char* name) : Service(name), mName(name) {}
  ~Probe() override { gCalls.push_back("delete " + mName); }
  void Init() override { gCalls.push_back("init " + mName); }
  void UnInit() override { gCalls.push_back("uninit " + mName); }

 private:
  std::string mName;
};

TEST(ServiceTest, ServicesStartInOrderAndAllShutDownBeforeAnyIsDeleted) {
  gCalls.clear();
  // The pointer is not kept: constructing a service registers it with Core, and UnInitServices
  // deletes it.
  new Probe("profile");
  new Probe("levels");
  ASSERT_EQ(Core::GetServices().size(), 2u);
  Core::InitServices();
  Core::UnInitServices();
  // Shutdown takes two passes, so a service's UnInit runs while the others still exist.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"init profile", "init levels", "uninit profile", "uninit levels",
                                              "delete profile", "delete levels"}));
  EXPECT_TRUE(Core::GetServices().empty());
}

}  // namespace
