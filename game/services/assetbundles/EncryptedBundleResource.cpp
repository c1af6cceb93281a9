/*
 * Defines the program-wide password hook, which starts out empty until assigned.
 */
#include "game/services/assetbundles/EncryptedBundleResource.h"

namespace game {

EncryptedBundleResource::PasswordSource EncryptedBundleResource::PasswordProvider;

}  // namespace game
