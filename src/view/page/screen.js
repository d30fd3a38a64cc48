// The view's camera as the handles and the snaps need it: scene points in the viewpoint's space,
// its field of view, and the canvas' size in CSS pixels (handleGeometry.js).
import { browser } from "./browser.js";
import { pixelsPerUnit } from "./handleGeometry.js";

export function viewCanvas ()
{
   return document .querySelector ("x3d-canvas");
}

// The camera of the bound viewpoint, or null without one.
export function camera ()
{
   const viewpoint = browser .getActiveLayer () ?.getViewpoint ();
   const canvas    = viewCanvas ();

   if (!viewpoint ?.getViewMatrix || !canvas)
      return null;

   const view        = viewpoint .getViewMatrix () .copy ();
   const fieldOfView = viewpoint .getUserFieldOfView ?.() ?? viewpoint .getFieldOfView ?.();

   if (typeof fieldOfView !== "number")
      return null; // an orthographic view

   return {
      toCamera: ([x, y, z]) => { const p = view .multVecMatrix (new X3D .Vector3 (x, y, z)); return [p .x, p .y, p .z]; },
      fieldOfView,
      width:  canvas .clientWidth,
      height: canvas .clientHeight,
   };
}

// The screen's pixels for a scene unit at a scene point (in scene units); undefined where the
// view cannot tell, and the snaps take their default scale.
export function pixelsPerUnitAt (point)
{
   try
   {
      const view = camera ();
      const [, , z] = view ?.toCamera (point) ?? [0, 0, 0];

      return view ? pixelsPerUnit (view .fieldOfView, view .width, view .height, -z) ?? undefined : undefined;
   }
   catch
   {
      return undefined;
   }
}
