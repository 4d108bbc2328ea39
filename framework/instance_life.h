// Whether the plug-in instance behind a script call still lives. A page can
// end an instance while the plug-in is inside a call into script (a getter
// that removes the plug-in's element makes the browser run NPP_Destroy
// there), and the instance's NPP then names freed memory. Each instance has
// a flag that its script objects share, so the answer never reads the NPP.
#pragma once

#include <memory>

#include "npapi/npapi.h"

using InstanceLife = std::shared_ptr<const bool>;

// NPP_New and NPP_Destroy announce the instance's start and end.
void InstanceStarted(NPP npp);
void InstanceEnded(NPP npp);

// The flag for an object made for `npp`. An instance that was never
// announced (objects made straight for a test of their own class) counts as
// living for good.
InstanceLife LifeOf(NPP npp);

// While a script object's callback runs, the browser calls that the plug-in
// makes are made for that object's instance; calls outside any callback (the
// instance handlers) are made for a living one.
class CallForInstance {
 public:
  explicit CallForInstance(const InstanceLife& life);
  ~CallForInstance();
  CallForInstance(const CallForInstance&) = delete;
  CallForInstance& operator=(const CallForInstance&) = delete;

 private:
  const bool* m_outer;
};

// False once the instance of the callback that is running has ended: from
// then on the plug-in makes no browser call for it.
bool CallerInstanceAlive();
