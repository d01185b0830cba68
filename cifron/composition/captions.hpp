// The captions of the entries that the run and the template preview read: the main window's
// labels show them (followed by a colon), and a refused entry is named by them.
#pragma once

namespace cifron::composition {

inline constexpr const char* kFirstNumberCaption = "Нумерация начнется с НОМЕРА";
inline constexpr const char* kEndNumberCaption = "Нумерация закончится на НОМЕРЕ";
inline constexpr const char* kTotalDigitsCaption = "Сколько знаков в номере включая нули";
inline constexpr const char* kFontSizeCaption = "Высота НОМЕРА и СЕРИИ (pt)";
inline constexpr const char* kNumberPosXCaption = "Расстояние от левого края листа до НОМЕРА по оси Х (мм)";
inline constexpr const char* kNumberPosYCaption = "Расстояние от верхнего края листа до НОМЕРА по оси Y (мм)";
inline constexpr const char* kCopiesAcrossCaption = "Сколько квитанций по горизонтали (шт.)";
inline constexpr const char* kCopiesDownCaption = "Сколько квитанций по вертикали (шт.)";
inline constexpr const char* kNumberCopyCaption = "Сколько раз повторять один и тот же номер";
inline constexpr const char* kSeriesPosXCaption = "Расстояние от левого края листа до СЕРИИ по оси Х (мм)";
inline constexpr const char* kSeriesPosYCaption = "Расстояние от верхнего края листа до СЕРИИ по оси Y (мм)";

}  // namespace cifron::composition
