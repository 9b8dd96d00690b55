// The sample drawing database: two drawings of the drawing memo application, attached to the
// sample memos "Garden plan" (record id 5001) and "Route to the lake" (record id 5002).

#include "builders/BitmapShapes.h"
#include "builders/DrawingDbBuilder.h"
#include "drawings/Bitmap.h"
#include "tools/sample/Sample.h"

namespace lodestar::sample {
namespace {

Bitmap GardenPlan() {
    Bitmap b;
    fixtures::DrawRect(b, 4, 4, 152, 132);  // the fence
    fixtures::DrawRect(b, 12, 12, 60, 36);  // vegetable beds
    fixtures::DrawLine(b, 12, 24, 71, 24);
    fixtures::DrawLine(b, 12, 36, 71, 36);
    fixtures::DrawRect(b, 88, 12, 60, 36);    // lawn
    fixtures::FillRect(b, 120, 100, 28, 28);  // the shed
    fixtures::DrawRect(b, 12, 60, 40, 68);    // flower border
    for (int y = 68; y < 124; y += 10) fixtures::DrawCircle(b, 32, y, 3);
    // the path from the gate to the shed
    fixtures::DrawLine(b, 76, 135, 76, 112);
    fixtures::DrawLine(b, 84, 135, 84, 120);
    fixtures::DrawLine(b, 76, 112, 119, 112);
    fixtures::DrawLine(b, 84, 120, 119, 120);
    fixtures::DrawCircle(b, 100, 76, 12);  // the pond
    return b;
}

Bitmap RouteToTheLake() {
    Bitmap b;
    fixtures::DrawRect(b, 8, 112, 18, 16);  // home
    fixtures::DrawLine(b, 8, 112, 17, 104);
    fixtures::DrawLine(b, 17, 104, 26, 112);
    // the road: along the field, over the hill, down to the shore
    fixtures::DrawLine(b, 26, 120, 70, 118);
    fixtures::DrawLine(b, 70, 118, 84, 92);
    fixtures::DrawLine(b, 84, 92, 80, 70);
    fixtures::DrawLine(b, 80, 70, 104, 52);
    fixtures::DrawCircle(b, 124, 36, 24);  // the lake
    fixtures::DrawCircle(b, 124, 36, 23);
    fixtures::FillRect(b, 100, 50, 4, 4);  // the car park
    fixtures::DrawLine(b, 40, 20, 52, 8);  // the hill
    fixtures::DrawLine(b, 52, 8, 64, 20);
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
