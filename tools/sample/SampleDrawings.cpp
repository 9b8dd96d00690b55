// The sample drawing database: two drawings of the drawing memo application, attached to the
// sample memos "Garden plan" (record id 5001) and "Route to the lake" (record id 5002).

#include "drawings/Bitmap.h"
#include "tests/fixtures/DrawingDbBuilder.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
namespace {

Bitmap GardenPlan() {
    Bitmap b;
    b.DrawRect(4, 4, 152, 132);  // the fence
    b.DrawRect(12, 12, 60, 36);  // vegetable beds
    b.DrawLine(12, 24, 71, 24);
    b.DrawLine(12, 36, 71, 36);
    b.DrawRect(88, 12, 60, 36);    // lawn
    b.FillRect(120, 100, 28, 28);  // the shed
    b.DrawRect(12, 60, 40, 68);    // flower border
    for (int y = 68; y < 124; y += 10) b.DrawCircle(32, y, 3);
    // the path from the gate to the shed
    b.DrawLine(76, 135, 76, 112);
    b.DrawLine(84, 135, 84, 120);
    b.DrawLine(76, 112, 119, 112);
    b.DrawLine(84, 120, 119, 120);
    b.DrawCircle(100, 76, 12);  // the pond
    return b;
}

Bitmap RouteToTheLake() {
    Bitmap b;
    b.DrawRect(8, 112, 18, 16);  // home
    b.DrawLine(8, 112, 17, 104);
    b.DrawLine(17, 104, 26, 112);
    // the road: along the field, over the hill, down to the shore
    b.DrawLine(26, 120, 70, 118);
    b.DrawLine(70, 118, 84, 92);
    b.DrawLine(84, 92, 80, 70);
    b.DrawLine(80, 70, 104, 52);
    b.DrawCircle(124, 36, 24);  // the lake
    b.DrawCircle(124, 36, 23);
    b.FillRect(100, 50, 4, 4);  // the car park
    b.DrawLine(40, 20, 52, 8);  // the hill
    b.DrawLine(52, 8, 64, 20);
    return b;
}

void Write(const SampleContext& ctx) {
    MakeDirs(ctx.root + "/Backup");
    fixtures::DrawingDbBuilder("G010G201")
        .G010(5001, "Garden plan", GardenPlan().Packed())
        .G010(5002, "Route to the lake", RouteToTheLake().Packed())
        .WriteTo(ctx.root + "/Backup/MemoPlusDrawingDB.PDB");
}

Writers::Add registration({"drawings", Write});

}  // namespace
}  // namespace lodestar::sample
