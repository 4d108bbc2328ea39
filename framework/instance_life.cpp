#include "framework/instance_life.h"

#include <map>

#include "framework/last_error.h"

namespace {

// Only the browser's thread starts and ends instances and makes objects.
std::map<NPP, std::shared_ptr<bool>>& LivingInstances() {
  static std::map<NPP, std::shared_ptr<bool>> instances;
  return instances;
}

const InstanceLife& Unannounced() {
  static const InstanceLife life = std::make_shared<const bool>(true);
  return life;
}

// The flag of the callback that is running on this thread, null outside any.
thread_local const bool* t_caller = nullptr;

}  // namespace

void InstanceStarted(NPP npp) {
  ForgetLastError(npp);
  LivingInstances()[npp] = std::make_shared<bool>(true);
}

void InstanceEnded(NPP npp) {
  ForgetLastError(npp);
  auto& instances = LivingInstances();
  const auto found = instances.find(npp);
  if (found == instances.end()) return;
  *found->second = false;
  instances.erase(found);
}

InstanceLife LifeOf(NPP npp) {
  const auto& instances = LivingInstances();
  const auto found = instances.find(npp);
  return found == instances.end() ? Unannounced() : found->second;
}

CallForInstance::CallForInstance(const InstanceLife& life) : m_outer(t_caller) {
  t_caller = life.get();
}

CallForInstance::~CallForInstance() { t_caller = m_outer; }

bool CallerInstanceAlive() { return t_caller == nullptr || *t_caller; }
