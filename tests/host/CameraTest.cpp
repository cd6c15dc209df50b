// The camera's projection both ways, the main camera and the projector it installs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/media/Camera.h"

namespace kw {
namespace {

class CameraTest : public ::testing::Test {
protected:
    Camera* Make(const std::string& name, Vec3 at, Quat rotation, float fov = 60) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        o->transform.localRotation = rotation;
        auto* c = o->AddComponent<Camera>();
        c->fieldOfView = fov;
        return c;
    }
    World world;
};

float DistanceToRay(Vec3 p, const Ray& ray, float& along) {
    along = (p - ray.origin).Dot(ray.direction);
    return (p - (ray.origin + ray.direction * along)).Length();
}

TEST_F(CameraTest, TheRayThroughAPointsScreenPositionPassesThroughThePoint) {
    struct View {
        Vec3 at;
        Quat rotation;
        float fov;
    };
    const View views[] = {
        {{0, 0, 0}, {}, 60},
        {{0, 18, -14}, Quat::Euler(52, 0, 0), 40},  // looking down on the field
        {{3, 2, 1}, Quat::Euler(-10, 135, 20), 90},
    };
    const Vec3 points[] = {{0, 0, 0}, {4, 0, 9}, {-6, 1, 3}, {1, -2, 20}, {0.5f, 3, 5}};
    for (const View& v : views) {
        World w;
        Camera* camera = Make("Eye", v.at, v.rotation, v.fov);
        for (Vec3 p : points) {
            if (!camera->IsInFront(p)) continue;
            Vec2 screen = camera->WorldToScreenPoint(p);
            Ray ray = camera->ScreenPointToRay(screen);
            float along = 0;
            EXPECT_NEAR(DistanceToRay(p, ray, along), 0, 1e-3f) << v.fov << " " << p.x;
            EXPECT_GT(along, 0);
            EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
        }
    }
}

TEST_F(CameraTest, ProjectsOntoThePortraitCanvas) {
    Camera* camera = Make("Eye", {0, 0, 0}, {}, 90);  // tan(45) = 1: edges at x = +-z * 9/16
    struct Case {
        Vec3 world;
        Vec2 screen;
    };
    const Case cases[] = {
        {{0, 0, 5}, {540, 960}},          // straight ahead: the centre
        {{0, 5, 5}, {540, 1920}},         // top edge
        {{-5 * 0.5625f, -5, 5}, {0, 0}},  // bottom left corner
        {{2.8125f * 0.5f, 0, 5}, {810, 960}},
    };
    for (const Case& c : cases) {
        Vec2 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
    }
    EXPECT_TRUE(camera->IsInFront({0, 0, 1}));
    EXPECT_FALSE(camera->IsInFront({0, 0, -1}));
    Ray centre = camera->ScreenPointToRay({540, 960});
    EXPECT_NEAR(centre.origin.z, camera->nearClip, 1e-6f);  // starts on the near plane
    EXPECT_NEAR(centre.direction.z, 1, 1e-6f);
}

TEST_F(CameraTest, ScreenToWorldOnPlaneFindsTheGroundUnderATap) {
    Camera* camera = Make("Eye", {0, 10, -10}, Quat::Euler(45, 0, 0));
    Vec3 ground = camera->ScreenToWorldOnPlane({540, 960}, 0);
    EXPECT_NEAR(ground.x, 0, 1e-3f);
    EXPECT_NEAR(ground.y, 0, 1e-3f);
    EXPECT_NEAR(ground.z, 0, 1e-3f);
    Vec3 raised = camera->ScreenToWorldOnPlane({540, 960}, 2);
    EXPECT_NEAR(raised.z, -2, 1e-3f);
    // Above the horizon the ray never comes down: the point lies farClip ahead, on the plane.
    Vec3 sky = camera->ScreenToWorldOnPlane({540, 1920}, 20);
    EXPECT_FLOAT_EQ(sky.y, 20);
    EXPECT_GT(sky.z, 900);
}

TEST_F(CameraTest, ScreenPointAndDepthReadBackAsTheWorldPoint) {
    // Screen point plus depth and back, from a camera on the battle field's slant and one
    // turned every way; also points off the canvas and near the camera.
    const Camera* views[] = {
        Make("Field", {0, 28, -44}, Quat::Euler(40, 0, 0)),
        Make("Askew", {3, 2, 1}, Quat::Euler(-10, 135, 20), 90),
    };
    const Vec3 points[] = {{0, -0.8f, 4}, {-7, 0, 25}, {40, 3, 10}, {0.2f, 2, 1.5f}};
    for (const Camera* camera : views) {
        for (Vec3 p : points) {
            if (!camera->IsInFront(p)) continue;
            const float depth = camera->DepthOf(p);
            EXPECT_GT(depth, 0);
            Vec3 back = camera->ScreenToWorldAtDepth(camera->WorldToScreenPoint(p), depth);
            EXPECT_NEAR((back - p).Length(), 0, 2e-3f) << camera->gameObject().name << " " << p.z;
        }
    }
    // Depth is along the forward axis, not the distance: a point off to the side of a
    // camera looking down +z has the depth of its z.
    Camera* straight = Make("Straight", {0, 0, 0}, {});
    EXPECT_FLOAT_EQ(straight->DepthOf({3, 4, 5}), 5);
    EXPECT_LT(straight->DepthOf({0, 0, -2}), 0);
    // The same screen point at a greater depth lies further down the same ray.
    Vec3 nearer = straight->ScreenToWorldAtDepth({810, 960}, 2);
    Vec3 further = straight->ScreenToWorldAtDepth({810, 960}, 6);
    EXPECT_NEAR(further.x, nearer.x * 3, 1e-4f);
    EXPECT_FLOAT_EQ(further.z, 6);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraAndProjectsForTheSim) {
    Vec2 screen;
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_FALSE(Input::WorldToCanvas({0, 0, 5}, screen));
    Camera* first = Make("First", {0, 0, 0}, {});
    Camera* second = Make("Second", {0, 0, 10}, Quat::Euler(0, 180, 0));
    EXPECT_EQ(Camera::Main(), first);
    ASSERT_TRUE(Input::WorldToCanvas({0, 0, 5}, screen));
    EXPECT_NEAR(screen.x, 540, 1e-2f);
    EXPECT_FALSE(Input::WorldToCanvas({0, 0, -5}, screen));   // behind the main camera
    EXPECT_FALSE(Input::WorldToCanvas({500, 0, 5}, screen));  // off the canvas
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    EXPECT_TRUE(Input::WorldToCanvas({0, 0, 5}, screen));
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_FALSE(Input::WorldToCanvas({0, 0, 5}, screen));
    first->gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), first);
}

TEST_F(CameraTest, ContentChecksCatchImpossibleLenses) {
    struct Case {
        float fov, nearClip, farClip;
        const char* field;
    };
    const Case cases[] = {
        {60, 0.3f, 1000, ""},      {0, 0.3f, 1000, "fieldOfView"}, {180, 0.3f, 1000, "fieldOfView"},
        {60, 0, 1000, "nearClip"}, {60, 5, 5, "farClip"},
    };
    for (const Case& c : cases) {
        Camera* camera = Make("Lens", {}, {});
        camera->fieldOfView = c.fov;
        camera->nearClip = c.nearClip;
        camera->farClip = c.farClip;
        auto problem = camera->CheckContent();
        EXPECT_EQ(problem ? problem->field : "", c.field);
    }
}

}  // namespace
}  // namespace kw
