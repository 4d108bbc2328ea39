/*
 * Ties background jobs to script. StartOperation pairs a new OperationObject with the
 * BackgroundOperation that runs the job, and from then on the property reads and the cancel go
 * straight to that shared operation, so script sees its current state and no copy is kept here.
 * CallbackArgument vets the optional callback that StartOperation hands on when the job starts.
 */
#include "framework/operation_object.h"

#include "framework/log.h"
#include "framework/npn.h"
#include "framework/script_values.h"

NPClass sOperationObject_NPClass = ScriptablePluginObjectBase::ClassRecord(AllocateOperationObject);

NPObject* AllocateOperationObject(NPP npp, NPClass* c) { return OperationObject::Allocate(npp, c); }

OperationObject::OperationObject(NPP npp) : ScriptObject(npp) {}

bool OperationObject::GetDone(NPVariant* result) {
  SetBoolResult(result, m_operation->done());
  return true;
}

// Counts go out as script numbers: byte counts of large trees pass 2^31.
bool OperationObject::GetFilesDone(NPVariant* result) {
  SetDoubleResult(result, static_cast<double>(m_operation->progress().filesDone()));
  return true;
}

bool OperationObject::GetBytesDone(NPVariant* result) {
  SetDoubleResult(result, static_cast<double>(m_operation->progress().bytesDone()));
  return true;
}

bool OperationObject::GetFilesTotal(NPVariant* result) {
  SetDoubleResult(result, static_cast<double>(m_operation->progress().filesTotal()));
  return true;
}

bool OperationObject::GetBytesTotal(NPVariant* result) {
  SetDoubleResult(result, static_cast<double>(m_operation->progress().bytesTotal()));
  return true;
}

// A cancel after the end changes nothing: the callback has had its answer.
bool OperationObject::InvokeCancel(const NPVariant*, uint32_t, NPVariant* result) {
  m_operation->cancel();
  SetVoidResult(result);
  return true;
}

// The pointer is borrowed from the arguments; no reference is taken here. With index 1 and
// argCount 1 the argument counts as absent, so the answer is true with a null callback.
bool CallbackArgument(NPP npp, const char* prefix, const NPVariant* args, uint32_t argCount,
                      uint32_t index, NPObject** callback) {
  *callback = nullptr;
  if (argCount <= index || IsVoidOrNull(args[index])) return true;
  if (!IsObject(args[index])) {
    __exc(npp, "%s: Callback must be function", prefix);
    return false;
  }
  *callback = args[index].value.objectValue;
  return true;
}

bool StartOperation(NPP npp, const char* prefix, BackgroundJob job, NPObject* callback,
                    NPVariant* result) {
  // Made before the job starts: if the browser gives no object, nothing has run that would have to
  // be stopped.
  NPObject* object = NPN_CreateObject(npp, &sOperationObject_NPClass);
  if (object == nullptr) {
    __exc(npp, "%s: Can not create operation object", prefix);
    return false;
  }
  std::shared_ptr<BackgroundOperation> operation;
  try {
    operation = StartBackground(npp, std::move(job), callback);
  } catch (...) {
    // The result does not hold the object yet, so its creation reference goes back here before the
    // exception travels on.
    NPN_ReleaseObject(object);
    throw;
  }
  if (!operation) {
    NPN_ReleaseObject(object);
    __exc(npp, "%s: Can not start background operation", prefix);
    return false;
  }
  // The getters and the cancel use m_operation unchecked, so it must be set before script can
  // reach the object through the result.
  static_cast<OperationObject*>(object)->m_operation = std::move(operation);
  SetObjectResult(result, object);
  return true;
}
