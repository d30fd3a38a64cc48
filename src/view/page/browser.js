export const browser = X3D .getBrowser (document .querySelector ("x3d-canvas"));
