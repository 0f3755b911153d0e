// The desktop learns Wrenloft's document types from the packaging files alone: they must name
// every extension and MIME type the application itself declares, or a file the open panel offers
// is one a file manager never opens with Wrenloft.

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/document_types.h"

namespace wrenloft {
namespace {

std::string packagingFile(const std::string& name) {
  std::ifstream in(std::string(WRENLOFT_TEST_DATA_DIR) + "/../../packaging/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DesktopDeclarationsTest, TheMimePackageGlobsEveryProjectExtensionUnderTheProjectType) {
  const std::string package = packagingFile("wrenloft-mime.xml");
  ASSERT_FALSE(package.empty());
  for (const DeclaredDocumentType& type : {wrenloftProject(), fernwickProject()}) {
    EXPECT_NE(package.find("<mime-type type=\"" + type.mimeType + "\">"), std::string::npos) << type.identifier;
    for (const std::string& extension : type.extensions) {
      EXPECT_NE(package.find("<glob pattern=\"*." + extension + "\"/>"), std::string::npos) << extension;
    }
  }
  EXPECT_NE(package.find("<comment>" + wrenloftProject().description + "</comment>"), std::string::npos);
  EXPECT_NE(package.find("<sub-class-of type=\"application/json\"/>"), std::string::npos);
}

TEST(DesktopDeclarationsTest, TheLauncherTakesEveryFileTypeTheOpenPanelOffers) {
  std::istringstream entry(packagingFile("com.brambleoakworks.wrenloft.desktop"));
  std::set<std::string> mimeTypes;
  for (std::string line; std::getline(entry, line);) {
    if (!line.starts_with("MimeType=")) continue;
    std::istringstream values(line.substr(9));
    for (std::string value; std::getline(values, value, ';');) mimeTypes.insert(value);
  }
  ASSERT_FALSE(mimeTypes.empty());
  for (const DeclaredDocumentType& type : openDocumentPanelTypes()) {
    // A folder (the older document package) is no file type a launcher can claim.
    if (type.mimeType == "inode/directory") continue;
    EXPECT_TRUE(mimeTypes.contains(type.mimeType)) << type.mimeType;
  }
}

}  // namespace
}  // namespace wrenloft
