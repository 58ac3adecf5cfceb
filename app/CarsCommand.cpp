/*
 * Measures every car in the car table and writes the results to standard output as a Markdown
 * table. The log is silenced first, then a Runtime is built and lives for the whole run, and each
 * car goes through MeasureCar in table order. Errors go to standard error, so redirected output
 * holds only the table.
 */
#include "app/CarsCommand.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/gameplay/CarCatalog.h"
#include "game/gameplay/CarFigures.h"

#include <cstdio>

namespace app {

int RunCarsCommand() {
    // This comes before the Runtime is built, so that nothing logged during its construction
    // prints among the rows.
    engine::Log::SetPrintLevel(engine::LogLevel::Off);
    engine::Runtime rt;
    const auto& cars = starlap::CarCatalog::All();
    if (cars.empty()) {
        std::fprintf(stderr, "starlap: the car table cannot be read (%s)\n", starlap::CarCatalog::kFile);
        return 1;
    }
    std::printf("| Car | Mass | Motor | Wheels | Grip | Steer | Top speed | 0 to 95 %% of top | Braking | Coasting | Tightest turn | Scraping a rail |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    int bad = 0;
    for (const starlap::CarSpec& spec : cars) {
        const starlap::CarFigures f = starlap::MeasureCar(spec.id);
        // A car that cannot be measured gets no row, but the loop goes on; one such car is enough
        // to make the exit code 1.
        if (!f.problem.empty()) {
            std::fprintf(stderr, "starlap: %s: %s\n", spec.name.c_str(), f.problem.c_str());
            ++bad;
            continue;
        }
        std::printf("| %s (%s) | %.0f kg | %.0f N·m | %.2f m | %.2f / %.2f | %.0f° | %.1f km/h | %.1f s | %.1f m in %.1f s | %.0f m in %.0f s | %.1f m | %.1f s lost%s |\n",
                    spec.name.c_str(), spec.kind.c_str(), static_cast<double>(spec.mass), static_cast<double>(spec.motorForce),
                    static_cast<double>(spec.wheels.radius), static_cast<double>(spec.wheels.grip),
                    static_cast<double>(spec.wheels.sideGrip), static_cast<double>(spec.steerAngle), static_cast<double>(f.topSpeed),
                    static_cast<double>(f.toTop), static_cast<double>(f.brakeDistance), static_cast<double>(f.brakeTime),
                    static_cast<double>(f.coastDistance), static_cast<double>(f.coastTime), static_cast<double>(f.turnRadius),
                    static_cast<double>(f.scrapeLoss), f.scrapeStays ? "" : ", off the road");
    }
    return bad == 0 ? 0 : 1;
}

}  // namespace app
