// generate_ad_categories <repository root>: writes Managers/GeneratedScripts/AdCategory.h from
// assets/Resources/AppConfig.json. The build runs it whenever the configuration changes.
#include <exception>
#include <iostream>

#include "AndroidModules/AdCategoryGenerator/MAXAdsSettingUpdater.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generate_ad_categories <repository root>\n";
        return 2;
    }
    try {
        Torvask::MAXAdsSettingUpdater updater(argv[1]);
        updater.Update();
        for (const auto& note : updater.notes()) std::cerr << "generate_ad_categories: note: " << note << "\n";
    } catch (const std::exception& e) {
        std::cerr << "generate_ad_categories: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
