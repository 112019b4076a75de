/*
 * Turns an upload result code into a fixed message for the user; codes without a case reach the
 * default, whose empty text means no message.
 */
#include "app/UploadError.h"

std::string UploadErrorToString(TUploadError error) {
  switch (error) {
    case UPLOAD_ERROR_CONNECT: return "Could not connect, please try again later.";
    case UPLOAD_ERROR_LOGIN: return "The upload server refused the login.";
    case UPLOAD_ERROR_TRANSFER: return "The upload failed, please try again later.";
    case UPLOAD_ERROR_PREPARE: return "The model could not be prepared for the upload.";
    case UPLOAD_ERROR_RESOLVE: return "The address of the upload server could not be found.";
    default: return "";
  }
}
