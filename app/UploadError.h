#pragma once
// How the last upload of a model ended, as the engine reports it to the user-interface side.
#include <cstdint>
#include <string>

enum TUploadError : uint32_t {
  UPLOAD_ERROR_NONE = 0,
  // No connection to the server (refused, timed out): it does not answer.
  UPLOAD_ERROR_CONNECT = 1,
  // The server refused the login.
  UPLOAD_ERROR_LOGIN = 2,
  // Connected and logged in, but the file was not stored or not renamed.
  UPLOAD_ERROR_TRANSFER = 3,
  // The model's file could not be read, or the transfer could not be set up.
  UPLOAD_ERROR_PREPARE = 4,
  // The server's name could not be resolved to an address.
  UPLOAD_ERROR_RESOLVE = 5,
};

// The message shown to the user; empty for UPLOAD_ERROR_NONE and unknown values.
std::string UploadErrorToString(TUploadError error);
