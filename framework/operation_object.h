// The script object of one background operation: how far it is, whether it
// ended, and a way to stop it. Script methods that start background work
// hand one out at once.
#pragma once

#include <memory>

#include "framework/background_operation.h"
#include "framework/script_object.h"

class OperationObject : public ScriptObject<OperationObject> {
 public:
  explicit OperationObject(NPP npp);

 private:
  friend class ScriptObject<OperationObject>;
  friend bool StartOperation(NPP, const char*, BackgroundJob, NPObject*, NPVariant*);

  bool GetDone(NPVariant* result);
  bool GetFilesDone(NPVariant* result);
  bool GetBytesDone(NPVariant* result);
  bool GetFilesTotal(NPVariant* result);
  bool GetBytesTotal(NPVariant* result);
  bool InvokeCancel(const NPVariant* args, uint32_t argCount, NPVariant* result);

  static constexpr ScriptProperty<OperationObject> kProperties[] = {
      {"done", &OperationObject::GetDone},
      {"filesDone", &OperationObject::GetFilesDone},
      {"bytesDone", &OperationObject::GetBytesDone},
      {"filesTotal", &OperationObject::GetFilesTotal},
      {"bytesTotal", &OperationObject::GetBytesTotal},
  };
  static constexpr ScriptMethod<OperationObject> kMethods[] = {
      {"cancel", &OperationObject::InvokeCancel},
  };

  std::shared_ptr<BackgroundOperation> m_operation;
};

NPObject* AllocateOperationObject(NPP npp, NPClass* aClass);

extern NPClass sOperationObject_NPClass;

// The callback argument of a method that starts background work: a script
// function, or nothing at all (undefined, null, or no argument), in `callback`.
// Anything else raises "<prefix>: Callback must be function" and answers false.
bool CallbackArgument(NPP npp, const char* prefix, const NPVariant* args, uint32_t argCount,
                      uint32_t index, NPObject** callback);

// Starts `job` in the background and puts its operation object into `result`.
// Raises "<prefix>: Can not create operation object" or "<prefix>: Can not
// start background operation" and answers false when that cannot be done;
// the job has then not run.
bool StartOperation(NPP npp, const char* prefix, BackgroundJob job, NPObject* callback,
                    NPVariant* result);
